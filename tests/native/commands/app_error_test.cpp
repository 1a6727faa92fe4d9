/*
 * Fixes the wording of AppError: a factory's prefix followed by the text it was given, and for an
 * errno value the system's message with its number.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "common/app_error.hpp"

namespace korvo {
namespace {

TEST(AppError, DisplayTextIsTheVariantPrefixAndTheCarriedText) {
    // The texts are written out in full, so a changed prefix fails here.
    const std::pair<AppError, const char*> cases[] = {
        {AppError::io("Permission denied"), "Filesystem I/O error: Permission denied"},
        {AppError::json("unexpected end"), "JSON serialization error: unexpected end"},
        {AppError::security("Path is outside"), "Security violation: Path is outside"},
        {AppError::asset_validation("Too big"), "Asset validation error: Too big"},
        {AppError::storage("Invalid target path"), "Storage error: Invalid target path"},
        {AppError::export_error("Unknown session"), "Export error: Unknown session"},
        {AppError::generic("Something"), "Generic error: Something"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(error.display(), text);
}

// ENOENT is 2 on Linux, which gives the "(os error 2)" at the end.
TEST(AppError, IoFromErrnoCarriesTheSystemsWording) {
    const auto error = AppError::from_errno(ENOENT);
    EXPECT_EQ(error.kind(), AppError::Kind::Io);
    EXPECT_EQ(error.display(), "Filesystem I/O error: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace korvo
