/*
 * Appends a malloc setting to the environment and, when that succeeds, re-executes the running
 * binary so that glibc reads it at start-up.
 */
#include "common/huge_pages.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace korvo {

bool ask_for_huge_page_allocations() {
    constexpr std::string_view tunable = "glibc.malloc.hugetlb";
    const char* current = std::getenv("GLIBC_TUNABLES");
    // A mention with another value, such as "glibc.malloc.hugetlb=0", also counts, and this check
    // keeps the restarted process from restarting again.
    if (current != nullptr && std::string_view(current).find(tunable) != std::string_view::npos) return false;
    std::string tunables = current != nullptr && *current != '\0' ? std::string(current) + ":" : std::string();
    tunables += std::string(tunable) + "=1";
    return setenv("GLIBC_TUNABLES", tunables.c_str(), 1) == 0;
}

void restart_with_huge_page_allocations(char** argv) {
    if (ask_for_huge_page_allocations()) execv("/proc/self/exe", argv);
}

}  // namespace korvo
