/*
 * Runs the export commands the way the bridge would: JSON arguments are bound to a command, the
 * body runs against a fake application, and the reply or error text is compared exactly. Files go
 * into a temporary folder and are read back to check their pixels or bytes. The tests cover a
 * tiled session from start to finish, the one-call export and the writing of data URLs. Refused
 * requests are also checked for leaving nothing on disk.
 */
#include <gtest/gtest.h>

#include "commands/export_commands.hpp"
#include "common/base64.hpp"
#include "decoded_image.hpp"
#include "export_test_support.hpp"

namespace korvo::commands {
namespace {

using image_export::Rgba;
using image_export::RgbaImage;

class ExportCommandsTest : public ::testing::Test {
protected:
    // Binds the arguments and runs the command in one step. The arguments pass through text
    // because bind takes a plain nlohmann::json. When binding fails, the null reply looks like
    // that of a command with nothing to return, so the recorded failure is what marks the test as
    // failed.
    Reply call(const Command& command, const Json& args) {
        auto bound = command.bind(nlohmann::json::parse(args.dump()));
        if (!bound) {
            ADD_FAILURE() << command.name << ": " << bound.error();
            return Json(nullptr);
        }
        return (*bound)(app);
    }
    std::string error_of(const Command& command, const Json& args) {
        const Reply reply = call(command, args);
        EXPECT_FALSE(reply.has_value());
        // A command that unexpectedly succeeds has no error to read, so the answer is an empty
        // string and the expectation above reports it.
        return reply ? std::string() : reply.error().display();
    }
    std::string target(const std::string& name) const { return (folder / name).string(); }

    test::FakeAppHandle app;
    test::TempFolder folder;
};

TEST_F(ExportCommandsTest, TiledSessionAnswersProgressAndTheFinishedFile) {
    // Upper-case "PNG" is accepted and comes back as "png" in the final reply; a null quality
    // counts as not given.
    ASSERT_EQ(call(export_start_session_command(),
                   {{"sessionId", "tiles"}, {"width", 4}, {"height", 2}, {"format", "PNG"}, {"quality", nullptr},
                    {"targetPath", target("board.png")}, {"totalTiles", 2}}),
              Reply(Json(nullptr)));
    const RgbaImage left = test::make_image(2, 2, [](auto, auto) { return Rgba{255, 0, 0, 255}; });
    const RgbaImage right = test::make_image(2, 2, [](auto, auto) { return Rgba{0, 0, 255, 128}; });

    // This tile carries a data URL prefix and the next one is bare Base64, so both payload forms
    // are covered.
    const Reply first = call(export_append_tile_command(),
                             {{"sessionId", "tiles"}, {"tileX", 0}, {"tileY", 0}, {"tileWidth", 2}, {"tileHeight", 2},
                              {"rgbaBase64", "data:image/raw;base64," + encode_base64(left.pixels)}});
    ASSERT_TRUE(first.has_value()) << first.error().display();
    // Comparing the dumped text fixes the key names and their order as well as the values. One
    // tile of two gives 50 percent.
    EXPECT_EQ(first->dump(),
              R"({"session_id":"tiles","percent":50,"tiles_done":1,"total_tiles":2,"stage":"Rendering tile 1 of 2"})");
    const Reply second = call(export_append_tile_command(),
                              {{"sessionId", "tiles"}, {"tileX", 2}, {"tileY", 0}, {"tileWidth", 2}, {"tileHeight", 2},
                               {"rgbaBase64", encode_base64(right.pixels)}});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)["stage"], "Encoding image...");

    const Reply finished = call(export_finalize_session_command(), {{"sessionId", "tiles"}});
    ASSERT_TRUE(finished.has_value()) << finished.error().display();
    const auto size = std::filesystem::file_size(folder / "board.png");
    EXPECT_EQ(finished->dump(), R"({"success":true,"file_path":")" + target("board.png") +
                                    R"(","bytes_written":)" + std::to_string(size) +
                                    R"(,"width":4,"height":2,"format":"png"})");
    const RgbaImage decoded = test::decode_png(test::read_file(folder / "board.png"));
    // Pixel (1, 1) belongs to the left tile. Pixel (3, 0) is column 1 of the right tile, which
    // starts at x = 2, and its alpha 128 survives because no background was given to blend over.
    EXPECT_EQ(test::pixel_at(decoded, 1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(test::pixel_at(decoded, 3, 0), (Rgba{0, 0, 255, 128}));

    // Finalising removed the session, so a second attempt finds nothing, whereas cancelling an
    // unknown session still succeeds.
    EXPECT_EQ(error_of(export_finalize_session_command(), {{"sessionId", "tiles"}}),
              "Export error: Export session not found: tiles");
    EXPECT_EQ(call(export_cancel_session_command(), {{"sessionId", "tiles"}}), Reply(Json(nullptr)));
}

TEST_F(ExportCommandsTest, TargetRulesComeBeforeAnythingElse) {
    // Even with impossible dimensions and format, the path is judged first.
    EXPECT_EQ(error_of(export_start_session_command(),
                       {{"sessionId", "s"}, {"width", 0}, {"height", 0}, {"format", "tiff"},
                        {"targetPath", "relative.png"}, {"totalTiles", 1}}),
              "Security violation: Absolute path without '..' required");
    // The zero width and the payload "!" are both invalid as well, yet the error is about the
    // path.
    EXPECT_EQ(error_of(export_single_shot_command(),
                       {{"width", 0}, {"height", 1}, {"format", "png"}, {"targetPath", target("run.exe")},
                        {"rgbaBase64", "!"}}),
              "Security violation: Extension '.exe' is dangerous and strictly prohibited");
    EXPECT_EQ(error_of(write_export_file_command(),
                       {{"destinationPath", target("missing/out.png")}, {"dataUrl", "data:,x"}}),
              "Security violation: Parent dir must exist");
    // None of the refusals left a file behind, and the missing parent folder was not created
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExportCommandsTest, SingleShotEncodesTheWholeImage) {
    const RgbaImage image = test::make_image(3, 3, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 100), 40, 255};
    });
    const Reply reply = call(export_single_shot_command(),
                             {{"width", 3}, {"height", 3}, {"format", "webp"}, {"backgroundColor", "#000000"},
                              {"targetPath", target("shot.webp")}, {"rgbaBase64", encode_base64(image.pixels)}});
    ASSERT_TRUE(reply.has_value()) << reply.error().display();
    EXPECT_EQ((*reply)["format"], "webp");
    EXPECT_EQ(test::decode_webp(test::read_file(folder / "shot.webp")).pixels, image.pixels);

    // Quality is one byte: 256 is the bridge's argument error and the body never runs.
    const auto refused = export_single_shot_command().bind(
        {{"width", 3}, {"height", 3}, {"format", "jpg"}, {"quality", 256}, {"targetPath", target("q.jpg")},
         {"rgbaBase64", ""}});
    EXPECT_FALSE(refused.has_value());
}

TEST_F(ExportCommandsTest, WriteExportFileDecodesBothDataUrlForms) {
    // In the percent-encoded form %20 becomes a space, but a plus sign stays a plus sign, as the
    // text "a+b" shows.
    const std::string svg_url = "data:image/svg+xml;charset=utf-8,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org"
                                "%2F2000%2Fsvg%22%3E%3Ctext%3Ea+b%3C%2Ftext%3E%3C%2Fsvg%3E";
    ASSERT_EQ(call(write_export_file_command(), {{"destinationPath", target("board.svg")}, {"dataUrl", svg_url}}),
              Reply(Json(nullptr)));
    const auto svg = test::read_file(folder / "board.svg");
    EXPECT_EQ(std::string(svg.begin(), svg.end()),
              R"(<svg xmlns="http://www.w3.org/2000/svg"><text>a+b</text></svg>)");

    // The line endings, the zero byte and 0xff would show up any text conversion on the way to the
    // file.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0xff};
    ASSERT_TRUE(call(write_export_file_command(),
                     {{"destinationPath", target("board.PDF")},
                      {"dataUrl", "data:image/png;base64,\n" + encode_base64(png) + " "}}));
    EXPECT_EQ(test::read_file(folder / "board.PDF"), png);

    // Text without a data URL prefix is written as it stands.
    ASSERT_TRUE(call(write_export_file_command(), {{"destinationPath", target("plain.json")}, {"dataUrl", "{}"}}));
    EXPECT_EQ(test::read_file(folder / "plain.json"), (std::vector<std::uint8_t>{'{', '}'}));

    // Six Base64 characters without the two padding signs that would complete the last group of
    // four. The payload must be refused before the target file is created.
    const std::string refused = error_of(write_export_file_command(),
                                         {{"destinationPath", target("bad.png")}, {"dataUrl", "data:;base64,iVBORw"}});
    EXPECT_TRUE(refused.starts_with("Export error: Base64 decode error: ")) << refused;
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.png"));
}

TEST_F(ExportCommandsTest, TargetsThatNameAnotherFileOrAFolderAreRefusedUnwritten) {
    // A payload that decodes, so the refusals below can only come from the path.
    const std::string png_url = "data:image/png;base64," + encode_base64(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        // Cut at the NUL, this names run.sh; the extension judged would be the one after it.
        {target("run.sh") + std::string(1, '\0') + ".png", "Security violation: Paths containing NUL bytes are prohibited"},
        {target("out.png") + "/", "Security violation: Target must be a regular file path"},
        {target("out.png") + "/.", "Security violation: Target must be a regular file path"},
    };
    // Each path goes through all three commands that take a target, which must refuse it with the
    // same message.
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(error_of(write_export_file_command(), {{"destinationPath", path}, {"dataUrl", png_url}}), message);
        // "AAAAAA==" decodes to four zero bytes, exactly one RGBA pixel, so size and payload agree
        // and only the path is at fault.
        EXPECT_EQ(error_of(export_single_shot_command(), {{"width", 1},
                                                          {"height", 1},
                                                          {"format", "png"},
                                                          {"targetPath", path},
                                                          {"rgbaBase64", "AAAAAA=="}}),
                  message);
        EXPECT_EQ(error_of(export_start_session_command(), {{"sessionId", "s"},
                                                            {"width", 1},
                                                            {"height", 1},
                                                            {"format", "png"},
                                                            {"targetPath", path},
                                                            {"totalTiles", 1}}),
                  message);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExportCommandsTest, PayloadsAreTrimmedOfUnicodeWhiteSpaceLikeAssetPayloads) {
    // No-break space, em space and the ideographic space around the Base64 text.
    const std::string nbsp = "\u00A0", em = "\u2003", ideographic = "\u3000";
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 0xff};
    ASSERT_TRUE(call(write_export_file_command(),
                     {{"destinationPath", target("spaced.png")},
                      {"dataUrl", "data:image/png;base64," + nbsp + encode_base64(bytes) + em}}));
    EXPECT_EQ(test::read_file(folder / "spaced.png"), bytes);

    // "/wAA/w==" decodes to 255, 0, 0, 255, one opaque red pixel. The white space stands on both
    // sides of it here.
    const Reply shot = call(export_single_shot_command(), {{"width", 1},
                                                           {"height", 1},
                                                           {"format", "png"},
                                                           {"targetPath", target("pixel.png")},
                                                           {"rgbaBase64", ideographic + "/wAA/w==" + nbsp}});
    ASSERT_TRUE(shot) << shot.error().display();
    EXPECT_EQ(test::decode_png(test::read_file(folder / "pixel.png")).pixels,
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

}  // namespace
}  // namespace korvo::commands
