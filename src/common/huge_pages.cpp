#include "common/huge_pages.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace korvo {

void restart_with_huge_page_allocations(char** argv) {
    constexpr std::string_view tunable = "glibc.malloc.hugetlb";
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current != nullptr && std::string_view(current).find(tunable) != std::string_view::npos) return;
    std::string tunables = current != nullptr && *current != '\0' ? std::string(current) + ":" : std::string();
    tunables += std::string(tunable) + "=1";
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // Still here: the restart failed, and the process runs on without huge pages.
}

}  // namespace korvo
