/*
 * Refuses export sizes that are empty, too long on one side or too large in total, and otherwise
 * returns the pixel count.
 */
#include "export/dimensions.hpp"

#include <string>

namespace korvo::image_export {

Result<std::uint64_t> validate_dimensions(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) {
        return std::unexpected(AppError::export_error("Width and height must be greater than zero"));
    }
    // This limit alone is not enough: 16384 x 16384 passes here but has four times the pixels
    // allowed in total.
    if (width > kMaxExportSide || height > kMaxExportSide) {
        return std::unexpected(AppError::export_error("Dimension exceeds limit: " + std::to_string(width) + "x" +
                                                      std::to_string(height) + " (maximum allowed side is " +
                                                      std::to_string(kMaxExportSide) + "px)"));
    }
    // 16384 x 4096 gives exactly 67,108,864 and passes, while one more row is refused below.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > kMaxExportPixels) {
        return std::unexpected(AppError::export_error("Total pixels exceed limit: " + std::to_string(pixels) +
                                                      "px (maximum allowed is " + std::to_string(kMaxExportPixels) +
                                                      "px)"));
    }
    return pixels;
}

}  // namespace korvo::image_export
