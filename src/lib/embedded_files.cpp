/*
 * Finds an embedded editor file by exact request path and unpacks it afresh on each call; the
 * content type comes from the path's ending alone.
 */
#include "lib/embedded_files.hpp"

#include <algorithm>

#include <brotli/decode.h>

namespace korvo {

std::optional<std::string> read_embedded_file(std::string_view request_path) {
    const auto files = embedded_editor_files();
    auto entry = std::ranges::find(files, request_path, &EmbeddedEntry::request_path);
    if (entry == files.end()) return std::nullopt;

    std::string output;
    BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (decoder == nullptr) return std::nullopt;
    std::size_t available_in = entry->compressed_size;
    const std::uint8_t* next_in = entry->compressed;
    // This starting value lets the loop run once. All the input is supplied up front, so only a
    // full output chunk calls for another pass.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        const std::size_t chunk = 64 * 1024;
        const std::size_t used = output.size();
        output.resize(used + chunk);
        std::size_t available_out = chunk;
        auto* next_out = reinterpret_cast<std::uint8_t*>(output.data() + used);
        result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
        // Drops the unused tail of the chunk: if a second pass writes 4464 bytes, available_out is
        // 61072 and the size becomes 65536 + 4464 = 70000.
        output.resize(used + chunk - available_out);
    }
    BrotliDecoderDestroyInstance(decoder);
    // Truncated input ends the loop asking for more input, so it gives nullopt as corrupt data
    // does, and the partial output is discarded.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return output;
}

std::string_view media_type_for(std::string_view request_path) {
    struct Mapping {
        std::string_view extension;
        std::string_view media_type;
    };
    static constexpr Mapping mappings[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".woff2", "font/woff2"},
    };
    // Matching is case-sensitive. The order is free because no listed extension ends with another:
    // ".mjs" does not end with ".js".
    for (const auto& mapping : mappings) {
        if (request_path.ends_with(mapping.extension)) return mapping.media_type;
    }
    return "application/octet-stream";
}

}  // namespace korvo
