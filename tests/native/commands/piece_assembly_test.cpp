/*
 * Checks how pieces of a long argument are gathered and handed out as one text. Pieces are added
 * under a key with their index and the total count, and take() returns the joined text and forgets
 * the upload. Small limits and a clock moved by hand let the tests reach the size limits and the
 * idle time exactly. A faulty piece costs its whole upload, while other uploads carry on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commands/piece_assembly.hpp"

namespace korvo::commands {
namespace {

using namespace std::chrono_literals;
using Key = PieceAssembly::Key;

// An assembly with small limits and a clock the test moves.
class PieceAssemblyTest : public ::testing::Test {
protected:
    // The assembly reads this through a lambda that captures the fixture, so adding to it moves
    // the assembly's clock at once.
    std::chrono::steady_clock::time_point now_{};
    // One upload may hold 100 bytes and all of them together 150, so two uploads can each be small
    // enough and still be too much jointly.
    PieceAssembly assembly_{{.max_upload_bytes = 100, .max_pending_bytes = 150, .max_pieces = 8, .idle = 30s},
                            [this] { return now_; }};
    // The parts are the upload's id, the command and the argument that the text is for.
    const Key save_{"a1", "save_board_state", "jsonContent"};
};

TEST_F(PieceAssemblyTest, PiecesInAnyOrderMakeTheTextInOrderWithRoomAfterIt) {
    const std::vector<std::string> pieces{"{\"schema", "Version\":", " \"1.0.0\"", "}"};
    // Arrival order is 2, 0, 3, 1, so neither the first nor the last piece comes in its place.
    for (std::size_t index : {2u, 0u, 3u, 1u}) ASSERT_TRUE(assembly_.add(save_, index, 4, pieces[index]));
    auto text = assembly_.take(save_, 4);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "{\"schemaVersion\": \"1.0.0\"}");
    // The spare room is capacity behind the text and not part of its size, so the text itself
    // stays unpadded.
    EXPECT_GE(text->capacity() - text->size(), PieceAssembly::kSpareBytes);
    // Taking the text also releases the upload and its share of the byte count.
    EXPECT_TRUE(assembly_.empty());
    EXPECT_EQ(assembly_.pending_bytes(), 0u);
}

TEST_F(PieceAssemblyTest, TwoCallsInFlightAtOnceNeverMix) {
    // Differs from the other key in the id alone; command and argument are the same.
    const Key other{"b2", "save_board_state", "jsonContent"};
    ASSERT_TRUE(assembly_.add(save_, 1, 2, "-second"));
    ASSERT_TRUE(assembly_.add(other, 0, 2, "other"));
    ASSERT_TRUE(assembly_.add(save_, 0, 2, "first"));
    ASSERT_TRUE(assembly_.add(other, 1, 2, "-call"));
    EXPECT_EQ(assembly_.take(other, 2).value(), "other-call");
    EXPECT_EQ(assembly_.take(save_, 2).value(), "first-second");
}

TEST_F(PieceAssemblyTest, RefusalsNameTheFaultAndDropTheUpload) {
    struct Case {
        const char* name;
        std::function<std::expected<void, std::string>(PieceAssembly&, const Key&)> fault;
        std::string message;
    };
    // The faults are applied to an upload that already holds piece 0 of 2, "first". Indexes count
    // from zero, so 2 of 2 is one too far, and 9 pieces exceed the limit of 8 even at index 0. The
    // large piece brings the upload to 5 + 100 = 105 bytes, over 100.
    const std::vector<Case> cases{
        {"index past the count", [](auto& a, auto& k) { return a.add(k, 2, 2, "x"); },
         "Upload piece 2 of 2 is out of range"},
        {"more pieces than allowed", [](auto& a, auto& k) { return a.add(k, 0, 9, "x"); },
         "Upload piece 0 of 9 is out of range"},
        {"a piece twice", [](auto& a, auto& k) { return a.add(k, 0, 2, "again"); }, "Upload piece 0 arrived twice"},
        {"another command under the same id",
         [](auto& a, auto& k) { return a.add({k.upload, "write_export_file", k.argument}, 1, 2, "x"); },
         "Upload pieces belong to different calls"},
        {"another argument under the same id",
         [](auto& a, auto& k) { return a.add({k.upload, k.command, "other"}, 1, 2, "x"); },
         "Upload pieces belong to different calls"},
        {"another count under the same id", [](auto& a, auto& k) { return a.add(k, 1, 3, "x"); },
         "Upload pieces belong to different calls"},
        {"more than one upload may hold", [](auto& a, auto& k) { return a.add(k, 1, 2, std::string(100, 'x')); },
         "Upload is too large"},
        {"the commit before every piece", [](auto& a, auto& k) -> std::expected<void, std::string> {
             // Passes on just the error, since the row's function returns no text.
             if (auto text = a.take(k, 2); !text) return std::unexpected(text.error());
             return {};
         },
         "Upload is incomplete"},
    };
    for (const auto& test : cases) {
        // Succeeds only if the row before left nothing behind; otherwise piece 0 would arrive
        // twice.
        ASSERT_TRUE(assembly_.add(save_, 0, 2, "first")) << test.name;
        auto refused = test.fault(assembly_, save_);
        ASSERT_FALSE(refused.has_value()) << test.name;
        EXPECT_EQ(refused.error(), test.message) << test.name;
        // The good first piece is gone too, so a refused upload cannot be completed by sending the
        // bad piece again.
        EXPECT_EQ(assembly_.take(save_, 2).error(), "Upload was not found; it may have been abandoned") << test.name;
        EXPECT_EQ(assembly_.pending_bytes(), 0u) << test.name;
    }
}

TEST_F(PieceAssemblyTest, AllUploadsTogetherStayWithinTheirLimit) {
    ASSERT_TRUE(assembly_.add(save_, 0, 2, std::string(90, 'a')));
    const Key other{"b2", "save_board_state", "jsonContent"};
    // 90 + 70 = 160 bytes, over the joint 150, although 70 alone is within the limit for one
    // upload.
    auto refused = assembly_.add(other, 0, 2, std::string(70, 'b'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Too many uploads are in progress");
    // The first upload keeps its 90 bytes and is finished below: being over the joint limit costs
    // the newcomer, not those already waiting.
    EXPECT_EQ(assembly_.pending_bytes(), 90u);
    ASSERT_TRUE(assembly_.add(save_, 1, 2, "!"));
    EXPECT_EQ(assembly_.take(save_, 2).value(), std::string(90, 'a') + "!");
}

TEST_F(PieceAssemblyTest, AnUploadLeftIdleIsFreedAndOneStillArrivingIsKept) {
    const Key abandoned{"b2", "save_board_state", "jsonContent"};
    ASSERT_TRUE(assembly_.add(abandoned, 0, 2, "left behind"));
    ASSERT_TRUE(assembly_.add(save_, 0, 3, "one"));
    now_ += 20s;
    // A new piece restarts the idle time of its upload.
    ASSERT_TRUE(assembly_.add(save_, 1, 3, "two"));
    now_ += 10s;
    // The clock stands at 30 seconds. The abandoned upload has been idle for exactly the limit,
    // which is enough to drop it; the other has waited 10.
    assembly_.drop_idle();
    // What remains is "one" and "two", 3 + 3 bytes.
    EXPECT_EQ(assembly_.pending_bytes(), 6u);
    EXPECT_EQ(assembly_.take(abandoned, 2).error(), "Upload was not found; it may have been abandoned");
    ASSERT_TRUE(assembly_.add(save_, 2, 3, "three"));
    EXPECT_EQ(assembly_.take(save_, 3).value(), "onetwothree");
}

}  // namespace
}  // namespace korvo::commands
