#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace korvo::platform {

inline constexpr std::uintmax_t log_file_limit_bytes = 40000;

// Sends every GLib/GTK/WebKit log record, down to debug level, to standard output and to
// <folder>/Korvo.log. When the file would pass the limit it is moved to Korvo.log.1.
void install_logging(const std::filesystem::path& folder);

// Writes one record through the same sink (the shell's own start-up and shutdown records).
void log_record(std::string_view level, std::string_view domain, std::string_view message);

}  // namespace korvo::platform
