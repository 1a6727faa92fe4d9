// Build tool: compresses every file of the built editor with Brotli and writes a C++ source
// holding the table of (request path, compressed bytes) that the executable serves from.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <brotli/encode.h>

namespace fs = std::filesystem;

// Collects the regular files below the dist folder, then writes one byte array per file followed
// by a table that refers to the arrays by index. Exits with 2 on wrong usage and 1 when
// compression or writing fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: embed_editor <dist folder> <output.cpp>\n";
        return 2;
    }
    const fs::path dist = argv[1];
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting gives the same files the same array
    // numbers in every build.
    std::ranges::sort(files);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << "// Generated at build time from the built editor.\n#include \"lib/embedded_files.hpp\"\n\n"
           "namespace korvo {\nnamespace {\n";
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < files.size(); ++index) {
        std::ifstream in(files[index], std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(raw.size()) + 1024);
        // Goes in as the buffer's capacity and comes back as the number of bytes written, which
        // bounds the loop below.
        std::size_t compressed_size = compressed.size();
        if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                                   reinterpret_cast<const std::uint8_t*>(raw.data()), &compressed_size,
                                   compressed.data())) {
            std::cerr << "embed_editor: could not compress " << files[index] << "\n";
            return 1;
        }
        out << "const unsigned char file_" << index << "[] = {";
        for (std::size_t i = 0; i < compressed_size; ++i) {
            if (i % 24 == 0) out << "\n";
            // Without the cast the stream would print the byte as a character instead of a number.
            out << static_cast<unsigned>(compressed[i]) << ',';
        }
        out << "\n};\n";
        // Paths are relative to dist with forward slashes, so dist/assets/a.js becomes
        // "/assets/a.js".
        paths.push_back("/" + fs::relative(files[index], dist).generic_string());
    }
    out << "const EmbeddedEntry entries[] = {\n";
    for (std::size_t index = 0; index < files.size(); ++index) {
        out << "    {\"" << paths[index] << "\", file_" << index << ", sizeof(file_" << index << ")},\n";
    }
    // C++ has no zero-length arrays, so an empty dist gets a filler entry, which the span's size
    // of 0 hides.
    if (files.empty()) out << "    {\"\", nullptr, 0},\n";
    out << "};\n}  // namespace\n\nstd::span<const EmbeddedEntry> embedded_editor_files() {\n"
        << "    return std::span<const EmbeddedEntry>(entries, " << files.size() << ");\n}\n\n}  // namespace korvo\n";
    // Stream errors stick, so this one check also covers the earlier writes.
    return out.good() ? 0 : 1;
}
