/*
 * Turns log records into single timestamped lines, written to standard output and then appended to
 * a file that is rotated by size. GLib's structured records and direct callers meet in log_record,
 * where one mutex covers the path, the rotation and both writes. Before install_logging has run,
 * or when its folder could not be created, the path is empty and only standard output receives
 * records.
 */
#include "platform/logging.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

#include <glib.h>

namespace korvo::platform {
namespace {

std::mutex log_mutex;
std::filesystem::path log_path;

std::string_view level_name(GLogLevelFlags level) {
    if (level & G_LOG_LEVEL_ERROR) return "ERROR";
    if (level & G_LOG_LEVEL_CRITICAL) return "CRITICAL";
    if (level & G_LOG_LEVEL_WARNING) return "WARN";
    if (level & G_LOG_LEVEL_MESSAGE) return "INFO";
    if (level & G_LOG_LEVEL_INFO) return "INFO";
    return "TRACE";
}

// Needs log_mutex held by the caller. A size that cannot be read, as when no file exists yet,
// means no rotation. With 39,950 bytes present, a 50-byte line still fits, while a 60-byte line
// moves the file aside, replacing an earlier ".1".
void rotate_if_needed(std::size_t incoming) {
    std::error_code error;
    auto size = std::filesystem::file_size(log_path, error);
    if (error || size + incoming <= log_file_limit_bytes) return;
    auto rotated = log_path;
    rotated += ".1";
    std::filesystem::rename(log_path, rotated, error);
}

GLogWriterOutput write_glib_record(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    std::string_view domain = "glib";
    std::string_view message;
    for (gsize i = 0; i < count; ++i) {
        std::string_view key = fields[i].key;
        // GLib marks a null-terminated string with a negative length; fields with an explicit
        // length are passed over, because the conversion below needs the terminator.
        if (fields[i].length < 0) {
            if (key == "GLIB_DOMAIN") domain = static_cast<const char*>(fields[i].value);
            else if (key == "MESSAGE") message = static_cast<const char*>(fields[i].value);
        }
    }
    log_record(level_name(level), domain, message);
    return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_logging(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    {
        std::lock_guard lock(log_mutex);
        log_path = error ? std::filesystem::path() : folder / "Korvo.log";
    }
    g_log_set_writer_func(write_glib_record, nullptr, nullptr);
}

void log_record(std::string_view level, std::string_view domain, std::string_view message) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = "[" + std::string(stamp) + "] [" + std::string(level) + "] [" + std::string(domain) + "] ";
    line.append(message);
    line += '\n';
    std::lock_guard lock(log_mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    if (log_path.empty()) return;
    rotate_if_needed(line.size());
    std::ofstream file(log_path, std::ios::app | std::ios::binary);
    file << line;
}

}  // namespace korvo::platform
