/*
 * Turns the editor's answer to a screenshot request into PNG bytes or a reason, and hands either
 * to the request waiting under that id. The data URL's prefix, its Base64 and the eight signature
 * bytes are checked before the handover; the image itself is not parsed.
 */
#include "commands/screenshot_commands.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/base64.hpp"
#include "companion/screenshot_requests.hpp"

namespace korvo::commands {

namespace {

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";
constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The PNG bytes of a data URL, or why they are not a PNG.
companion::ScreenshotResult png_from_data_url(std::string_view data_url) {
    if (!data_url.starts_with(kPngDataUrlPrefix)) return std::unexpected("The editor's picture is not a PNG data URL");
    auto bytes = decode_base64_strict(data_url.substr(kPngDataUrlPrefix.size()));
    // The size is tested first because std::equal reads eight bytes from bytes->begin() without
    // knowing where the data ends.
    if (!bytes || bytes->size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes->begin())) {
        return std::unexpected("The editor's picture is not a PNG");
    }
    return std::string(bytes->begin(), bytes->end());
}

Reply answer_screenshot(AppHandle&, const std::string& request_id, const std::string& data_url, const std::string& error) {
    companion::ScreenshotResult result =
        data_url.empty() ? std::unexpected(error.empty() ? "The editor drew no picture" : error) : png_from_data_url(data_url);
    // A bad picture still counts as an answer: the error goes to the waiting request, and this
    // command itself fails only when no request takes the answer.
    if (!companion::screenshot_requests().answer(request_id, std::move(result))) {
        return std::unexpected(AppError::generic("No screenshot request " + request_id + " is waiting (it timed out)"));
    }
    return Json(nullptr);
}

}  // namespace

Command answer_screenshot_command() {
    return make_command<std::string, std::string, std::string>(
        "answer_screenshot", Mode::Async, {"requestId", "dataUrl", "error"},
        {AppError::Kind::Generic, "Screenshot answer failed: "},
        answer_screenshot);
}

}  // namespace korvo::commands
