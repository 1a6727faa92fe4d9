#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace korvo::platform {

// Asks the file manager to show `path` selected (the FileManager1 D-Bus service); where no such
// service answers, opens the parent folder with the default handler. Never waits for the result.
std::expected<void, std::string> reveal_path(const std::filesystem::path& path);

}  // namespace korvo::platform
