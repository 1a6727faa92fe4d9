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
    auto again = area_.provide(kUnit);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->fd, first->fd);

    auto grown = area_.provide(2 * kUnit + 1);
    ASSERT_TRUE(grown) << grown.error();
    EXPECT_NE(grown->id, first->id);
    EXPECT_EQ(grown->size, 3 * kUnit);
    auto half_again = area_.provide(3 * kUnit + 1);
    ASSERT_TRUE(half_again) << half_again.error();
    EXPECT_EQ(half_again->size, 5 * kUnit) << "half as large again, not just the bytes asked for";
}

TEST_F(SaveAreaTest, SizesStopAtTheLimitAndAskingPastItIsRefused) {
    ASSERT_TRUE(area_.provide(8 * kUnit));
    auto capped = area_.provide(9 * kUnit);
    ASSERT_TRUE(capped) << capped.error();
    EXPECT_EQ(capped->size, 10 * kUnit);
    auto refused = area_.provide(10 * kUnit + 1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Save area of 40961 bytes is over the limit of 40960");
}

TEST_F(SaveAreaTest, TakeCopiesWhatThePageWroteWithRoomAfterIt) {
    auto offer = area_.provide(64);
    ASSERT_TRUE(offer) << offer.error();
    const std::string text = "{\"title\":\"caf\xc3\xa9 \xf0\x9f\x98\x80\"}";
    write_as_page(*offer, text + "left over from a longer text");
    auto taken = area_.take(offer->id, text.size());
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_EQ(*taken, text);
    EXPECT_GE(taken->capacity() - taken->size(), SaveArea::kSpareBytes);

    // The copy is the command's own: the page writing again changes nothing in it.
    write_as_page(*offer, "XXXX");
    EXPECT_EQ(*taken, text);
}

TEST_F(SaveAreaTest, TakeRefusesLengthsPastTheAreaAndAreasNoLongerInUse) {
    auto none = area_.take(1, 0);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "Save area 1 is no longer in use");

    auto first = area_.provide(kUnit);
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(area_.take(first->id, kUnit)) << "the whole area is a valid length";
    auto past = area_.take(first->id, kUnit + 1);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(), "Save area holds 4096 bytes, not 4097");

    auto grown = area_.provide(2 * kUnit);
    ASSERT_TRUE(grown) << grown.error();
    auto stale = area_.take(first->id, 10);
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error(), "Save area 1 is no longer in use");
    EXPECT_TRUE(area_.take(grown->id, 2 * kUnit));
}

}  // namespace
}  // namespace korvo::commands
