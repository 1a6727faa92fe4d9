#pragma once

#include <cstdint>
#include <filesystem>

#include "common/app_error.hpp"
#include "export/export_format.hpp"
#include "export/export_result.hpp"
#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"

namespace korvo::image_export {

// Encodes the image into a temporary file beside the target ("out.png" is first written as
// "out.<uuid>.tmp"), then renames it over the target, so an existing file is replaced only by a
// complete one. The parent folder must exist already. The image is consumed: some encoders work
// in its memory.
Result<ExportFinalizeResult> encode_and_save_buffer(RgbaImage image, ExportFormat format, std::uint8_t quality,
                                                    Rgba background, const std::filesystem::path& target);

// The temporary name used for `target`: its extension replaced by "<uuid>.tmp".
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

}  // namespace korvo::image_export
