/*
 * Runs ask_for_huge_page_allocations against different values of GLIBC_TUNABLES and checks both
 * its result and the variable it leaves behind. The variable belongs to the whole process, so the
 * test puts the user's value back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/huge_pages.hpp"

namespace korvo {
namespace {

// The launcher adds the tunable to whatever tunables the user set, once.
TEST(HugePages, AddsTheTunableToTheOnesAlreadySetOnce) {
    struct Case {
        // Unset and empty are separate cases, but both must give the tunable without a leading
        // colon.
        std::optional<std::string> before;
        std::string after;
        bool added;
    };
    const Case cases[] = {
        {std::nullopt, "glibc.malloc.hugetlb=1", true},
        {"", "glibc.malloc.hugetlb=1", true},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1", true},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0", false},
    };
    const char* saved = std::getenv("GLIBC_TUNABLES");
    // Copies the value, because the pointer from getenv may not survive the setenv calls below.
    const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const auto& [before, after, added] : cases) {
        if (before) {
            setenv("GLIBC_TUNABLES", before->c_str(), 1);
        } else {
            unsetenv("GLIBC_TUNABLES");
        }
        EXPECT_EQ(ask_for_huge_page_allocations(), added) << before.value_or("(unset)");
        EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), after.c_str());
    }
    if (original) {
        setenv("GLIBC_TUNABLES", original->c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}

}  // namespace
}  // namespace korvo
