#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvo {

// One editor file compiled into the executable, Brotli-compressed.
struct EmbeddedEntry {
    std::string_view request_path;  // e.g. "/index.html"
    const unsigned char* compressed;
    std::size_t compressed_size;
};

std::span<const EmbeddedEntry> embedded_editor_files();

// The decompressed bytes of the file served at `request_path`, or nullopt when there is none.
std::optional<std::string> read_embedded_file(std::string_view request_path);

// Content type for a request path, by extension.
std::string_view media_type_for(std::string_view request_path);

}  // namespace korvo
