/*
 * Writes a finished image to disk by encoding it into a uniquely named sibling file and moving
 * that over the target. The steps must run in this order: encode, close, rename, then measure the
 * file, so an error before the rename leaves the target untouched.
 */
#include "export/encode_and_save.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <uuid/uuid.h>

#include "export/buffered_file_writer.hpp"
#include "export/image_encoders.hpp"

namespace korvo::image_export {
namespace {

std::string random_uuid() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // A UUID's text is 36 characters plus the terminating null.
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

}  // namespace

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    // Only the last extension is swapped and the folder stays the same, which keeps the rename
    // within one directory.
    temporary.replace_extension(random_uuid() + ".tmp");
    return temporary;
}

Result<ExportFinalizeResult> encode_and_save_buffer(RgbaImage image, ExportFormat format, std::uint8_t quality,
                                                    Rgba background, const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path();
    std::error_code error;
    // An empty parent means a bare file name in the working directory. A failed lookup also counts
    // as a missing folder.
    if (!parent.empty() && !std::filesystem::exists(parent, error)) {
        return std::unexpected(AppError::export_error("Parent directory does not exist"));
    }

    const std::filesystem::path temporary = temporary_path_for(target);
    auto writer = BufferedFileWriter::create(temporary);
    if (!writer) return std::unexpected(writer.error());
    if (auto encoded = encode_image(image, format, quality, background, *writer); !encoded) {
        return std::unexpected(encoded.error());
    }
    if (auto closed = writer->close(); !closed) return std::unexpected(closed.error());

    // rename() replaces an existing file in one step, so the old export survives a failed rename
    // and a link placed at the target is replaced rather than followed.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return std::unexpected(AppError::from_errno(errno));
    }

    ExportFinalizeResult result;
    result.file_path = target.string();
    // The export is already in place, so failing to read its size does not fail the call.
    const auto size = std::filesystem::file_size(target, error);
    result.bytes_written = error ? 0 : size;
    result.width = image.width;
    result.height = image.height;
    result.format = format;
    return result;
}

}  // namespace korvo::image_export
