#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "temp_folder.hpp"

namespace korvo::storage::testing {

namespace fs = std::filesystem;

using test::TempFolder;

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A board document as the editor writes it: header first, then the project, indented by two spaces.
// `filler` adds that many bytes of item text, to make documents of a chosen size.
inline std::string board_text(std::string_view id, std::size_t filler = 0) {
    return "{\n  \"schemaVersion\": \"1.0.0\",\n  \"id\": \"" + std::string(id) +
           "\",\n  \"title\": \"Moodboard\",\n  \"createdAt\": 1718000000000,\n  \"updatedAt\": 1718000000123,\n"
           "  \"items\": [\n    {\n      \"id\": \"sticky-1\",\n      \"type\": \"sticky\",\n      \"content\": \"" +
           std::string(filler, 'x') + "\"\n    }\n  ],\n  \"connections\": []\n}";
}

// The names of the entries in a folder.
inline std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace korvo::storage::testing
