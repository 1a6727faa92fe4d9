#pragma once

#include <cstdint>
#include <string>

#include "export/export_format.hpp"

namespace korvo::image_export {

// What a finished export reports.
struct ExportFinalizeResult {
    bool success = true;
    std::string file_path;
    std::uint64_t bytes_written = 0;  // size of the written file; 0 when it cannot be read back
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ExportFormat format = ExportFormat::Png;
};

// Progress after one tile of a session.
struct ExportProgress {
    std::string session_id;
    std::uint32_t percent = 0;
    std::uint64_t tiles_done = 0;
    std::uint64_t total_tiles = 0;
    std::string stage;
};

}  // namespace korvo::image_export
