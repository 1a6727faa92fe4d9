/*
 * Checks that is_in_origin accepts addresses of the given origin and refuses those of other hosts,
 * ports and schemes.
 */
#include <gtest/gtest.h>

#include "common/page_origin.hpp"

namespace korvo {
namespace {

TEST(PageOriginTest, OnlyAddressesOfTheOriginItselfAreIn) {
    struct Case {
        const char* address;
        bool in;
    };
    for (const Case& c : {Case{"korvo://localhost/index.html", true}, Case{"korvo://localhost", true},
                          Case{"korvo://localhost?x=1", true}, Case{"korvo://localhost#top", true},
                          Case{"korvo://localhost.example/index.html", false}, Case{"korvo://localhost:8080/", false},
                          Case{"http://localhost/", false}, Case{"blob:korvo://localhost/1", false}, Case{"", false}}) {
        EXPECT_EQ(is_in_origin(c.address, "korvo://localhost"), c.in) << c.address;
    }
    EXPECT_FALSE(is_in_origin("korvo://localhost/", "")) << "no origin admits nothing";
}

}  // namespace
}  // namespace korvo
