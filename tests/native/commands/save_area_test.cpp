/*
 * Checks the shared memory area through which the page hands over a text to save. provide()
 * returns an area large enough for a size, keeping the present one while it fits, and find()
 * returns the area for an id as long as it is the current one. The tests follow the sizes through
 * rounding, growth and the limit, and then replace an area while someone still holds it.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <string>

#include "commands/save_area.hpp"

namespace korvo::commands {
namespace {

constexpr std::size_t kUnit = 4096;

// What the page does: maps the area's descriptor and writes into it.
void write_as_page(const SaveArea::Offer& offer, std::string_view bytes) {
    // The mapping must be shared: with a private one the bytes would stay in this mapping's own
    // copy and never reach the area.
    void* data = ::mmap(nullptr, offer.size, PROT_READ | PROT_WRITE, MAP_SHARED, offer.fd, 0);
    ASSERT_NE(data, MAP_FAILED);
    std::memcpy(data, bytes.data(), bytes.size());
    ::munmap(data, offer.size);
}

class SaveAreaTest : public ::testing::Test {
protected:
    SaveArea area_{{.max_bytes = 10 * kUnit, .granularity = kUnit}};
};

TEST_F(SaveAreaTest, AnAreaIsKeptWhileTextsFitAndGrowsByHalfAgainWhenOneDoesNot) {
    auto first = area_.provide(100);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->size, kUnit);
    // Exactly one unit still fits, so id and descriptor stay the same.
    auto again = area_.provide(kUnit);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->fd, first->fd);

    // 8193 bytes round up to 3 units, which is more than half again of the present single unit.
    auto grown = area_.provide(2 * kUnit + 1);
    ASSERT_TRUE(grown) << grown.error();
    EXPECT_NE(grown->id, first->id);
    EXPECT_EQ(grown->size, 3 * kUnit);
    // 12289 bytes alone would need 4 units. Half again of 3 is 4.5, rounded up to 5.
    auto half_again = area_.provide(3 * kUnit + 1);
    ASSERT_TRUE(half_again) << half_again.error();
    EXPECT_EQ(half_again->size, 5 * kUnit) << "half as large again, not just the bytes asked for";
}

TEST_F(SaveAreaTest, SizesStopAtTheLimitAndAskingPastItIsRefused) {
    ASSERT_TRUE(area_.provide(8 * kUnit));
    // Half again of 8 units would be 12, so the limit of 10 cuts it short.
    auto capped = area_.provide(9 * kUnit);
    ASSERT_TRUE(capped) << capped.error();
    EXPECT_EQ(capped->size, 10 * kUnit);
    auto refused = area_.provide(10 * kUnit + 1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Save area of 40961 bytes is over the limit of 40960");
}

TEST_F(SaveAreaTest, OnlyTheAreaInUseIsFoundAndAReplacedOneStaysMappedForItsHolder) {
    // No area exists yet. The first one made below gets id 1, as the later message shows.
    auto none = area_.find(1);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "Save area 1 is no longer in use");

    auto first = area_.provide(kUnit);
    ASSERT_TRUE(first) << first.error();
    write_as_page(*first, "first text");
    // Held across the replacement below, so that its bytes can be read at the end.
    auto held = area_.find(first->id);
    ASSERT_TRUE(held) << held.error();

    auto grown = area_.provide(2 * kUnit);
    ASSERT_TRUE(grown) << grown.error();
    auto stale = area_.find(first->id);
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error(), "Save area 1 is no longer in use");
    ASSERT_TRUE(area_.find(grown->id));
    // A call that was still reading the old area reads it safely until it lets go.
    EXPECT_EQ(std::string_view((*held)->bytes().data(), 10), "first text");
}

}  // namespace
}  // namespace korvo::commands
