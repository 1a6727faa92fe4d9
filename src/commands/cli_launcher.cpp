#include "commands/cli_launcher.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "common/unique_fd.hpp"
#include "security/unicode_text.hpp"

namespace korvo::commands {

namespace {

std::string path_text(const std::filesystem::path& path) { return security::to_utf8_lossy(path.native()); }

Result<void> write_executable(const std::filesystem::path& file, const std::string& content) {
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0755));
    if (!fd.valid()) return std::unexpected(AppError::from_errno(errno));
    std::size_t written = 0;
    while (written < content.size()) {
        ssize_t n = ::write(fd.get(), content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // The error is read before the descriptor closes on return, so close() cannot change it.
        if (n < 0) return std::unexpected(AppError::from_errno(errno));
        written += static_cast<std::size_t>(n);
    }
    // The mode is set explicitly: the creation mode above is narrowed by the process umask.
    if (::fchmod(fd.get(), 0755) != 0) return std::unexpected(AppError::from_errno(errno));
    if (fd.close() != 0) return std::unexpected(AppError::from_errno(errno));
    return {};
}

}  // namespace

std::filesystem::path launcher_path(const char* name) {
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home && security::is_valid_utf8(home)) ? home : ".";
    return base / ".local" / "bin" / name;
}

std::string launcher_script(const std::filesystem::path& script_path, std::string_view subcommand) {
    std::string quoted;
    for (char c : script_path.native()) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    std::string leading = subcommand.empty() ? "" : std::string(subcommand) + " ";
    return "#!/usr/bin/env sh\nexec node '" + quoted + "' " + leading + "\"$@\"\n";
}

Result<void> install_launcher(const std::filesystem::path& launcher, const std::filesystem::path& script_path,
                              std::string_view subcommand) {
    std::error_code ec;
    std::filesystem::create_directories(launcher.parent_path(), ec);
    if (ec) return std::unexpected(AppError::from_errno(ec.value()));

    auto staging = launcher;
    staging += ".korvo-install-" + std::to_string(::getpid());
    auto written = write_executable(staging, launcher_script(script_path, subcommand));
    if (written) {
        std::filesystem::rename(staging, launcher, ec);
        if (!ec) return {};
        written = std::unexpected(AppError::from_errno(ec.value()));
    }
    std::filesystem::remove(staging, ec);
    return written;
}

void try_make_executable(const std::filesystem::path& file) { (void)::chmod(file.c_str(), 0755); }

Json cli_bridge_info(const std::filesystem::path& script_path) {
    auto launcher = launcher_path();
    std::error_code ec;
    // exists() follows a link, so a dangling one counts as not installed.
    bool installed = std::filesystem::exists(launcher, ec);
    Json info;
    info["endpoint"] = kCompanionEndpoint;
    info["scriptPath"] = path_text(script_path);
    info["installedBinPath"] = path_text(launcher);
    info["isInstalled"] = installed && !ec;
    info["platform"] = "linux";
    return info;
}

}  // namespace korvo::commands
