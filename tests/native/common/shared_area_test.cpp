/*
 * Checks a memory area shared through a descriptor: its size is fixed once made, it can be mapped
 * over memory the other side already owns, and that memory can be made private again. OwnPages
 * plays the other side within the same process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "common/shared_area.hpp"

namespace korvo {
namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Memory of the test's own, page-aligned, as a page's heap would hold it.
struct OwnPages {
    explicit OwnPages(std::size_t size)
        : size(size),
          data(static_cast<char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
    ~OwnPages() { ::munmap(data, size); }
    std::span<char> span() const { return {data, size}; }
    std::size_t size;
    char* data;
};

TEST(SharedAreaTest, TheOtherSideCannotResizeTheMakersMapping) {
    auto area = SharedArea::create(3 * kPage);
    ASSERT_TRUE(area) << area.error();
    // Shrinking would leave the maker's mapping over missing pages: reading them is SIGBUS.
    EXPECT_NE(::ftruncate(area->fd(), static_cast<off_t>(kPage)), 0);
    // Growing is refused too, so the size the maker recorded stays true.
    EXPECT_NE(::ftruncate(area->fd(), static_cast<off_t>(4 * kPage)), 0);
    EXPECT_NE(::fcntl(area->fd(), F_ADD_SEALS, F_SEAL_WRITE), 0) << "the seals themselves are sealed";
    EXPECT_EQ(area->size(), 3 * kPage);
}

TEST(SharedAreaTest, MappedOverOwnMemoryBothSidesSeeOneBlockUntilItIsGivenBack) {
    auto area = SharedArea::create(2 * kPage);
    ASSERT_TRUE(area) << area.error();
    OwnPages own(2 * kPage);
    // map_over takes over the descriptor it is given, so it gets a duplicate and the area keeps
    // its own.
    ASSERT_TRUE(SharedArea::map_over(UniqueFd(::dup(area->fd())), own.span()));

    // Starts two bytes before the page boundary, so the text runs from the first page into the
    // second and both must be shared.
    std::memcpy(own.data + kPage - 2, "caf\xc3\xa9", 5);
    EXPECT_EQ(std::string_view(area->bytes().data() + kPage - 2, 5), "caf\xc3\xa9");
    area->bytes()[0] = 'k';
    EXPECT_EQ(own.data[0], 'k');

    SharedArea::restore_private(own.span());
    // Memory given back starts as zeros, not as a copy of what was shared.
    EXPECT_EQ(own.data[0], '\0');
    own.data[1] = 'x';
    EXPECT_EQ(area->bytes()[1], '\0') << "memory given back no longer reaches the area";
}

TEST(SharedAreaTest, MappingOverMemoryThatDoesNotMatchIsRefused) {
    auto area = SharedArea::create(2 * kPage);
    ASSERT_TRUE(area) << area.error();
    OwnPages own(3 * kPage);
    struct Case {
        const char* name;
        std::span<char> place;
    };
    // The last place has the right size but starts 8 bytes into a page, so its alignment alone has
    // to refuse it.
    for (const Case& c :
         {Case{"smaller than the area", own.span().first(kPage)}, Case{"larger than the area", own.span()},
          Case{"not on a page boundary", own.span().subspan(8, 2 * kPage)}}) {
        auto mapped = SharedArea::map_over(UniqueFd(::dup(area->fd())), c.place);
        ASSERT_FALSE(mapped) << c.name;
    }
    EXPECT_FALSE(SharedArea::map_over(UniqueFd(), own.span().first(2 * kPage)));
    EXPECT_FALSE(SharedArea::create(0));
}

}  // namespace
}  // namespace korvo
