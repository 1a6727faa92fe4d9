/*
 * Writes small shell launchers into the user's folder of commands so the bundled script can be
 * started by name, and reports whether the main one is present. Installation builds the script
 * text, writes it to a staging file and renames that over the launcher, so an existing launcher
 * stays intact until the new one is complete.
 */
#include "commands/cli_launcher.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "common/file_io.hpp"
#include "security/unicode_text.hpp"

namespace korvo::commands {

namespace {

std::string path_text(const std::filesystem::path& path) { return security::to_utf8_lossy(path.native()); }

Result<void> write_executable(const std::filesystem::path& file, const std::string& content) {
    auto fd = file_io::create_file(file, 0755);
    if (!fd) return std::unexpected(fd.error());
    if (auto written = file_io::write_all(fd->get(), content); !written) return written;
    // The creation mode above is narrowed by the process umask.
    if (auto mode = file_io::set_mode(fd->get(), 0755); !mode) return mode;
    // Closing is part of the result because some write errors surface only then; the caller must
    // not rename a file whose close failed.
    return file_io::close_file(*fd);
}

}  // namespace

std::filesystem::path launcher_path(const AppHandle& app, const char* name) { return app.user_bin_dir() / name; }

std::string launcher_script(const std::filesystem::path& script_path, std::string_view subcommand) {
    std::string quoted;
    for (char c : script_path.native()) {
        // A single quote cannot be escaped inside single quotes, so the quoting is closed, an
        // escaped quote added and the quoting reopened.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    std::string leading = subcommand.empty() ? "" : std::string(subcommand) + " ";
    // For /a/it's.mjs with "mcp" the second line is: exec node '/a/it'\''s.mjs' mcp "$@". The exec
    // replaces the shell, so node's exit status reaches the caller directly, and the quoted "$@"
    // keeps arguments containing spaces whole.
    return "#!/usr/bin/env sh\nexec node '" + quoted + "' " + leading + "\"$@\"\n";
}

Result<void> install_launcher(const std::filesystem::path& launcher, const std::filesystem::path& script_path,
                              std::string_view subcommand) {
    std::error_code ec;
    std::filesystem::create_directories(launcher.parent_path(), ec);
    if (ec) return std::unexpected(AppError::from_errno(ec.value()));

    // Staging in the same folder keeps the rename within one directory; the process id, as in
    // korvo.korvo-install-4321, keeps two running processes from sharing a staging file.
    auto staging = launcher;
    staging += ".korvo-install-" + std::to_string(::getpid());
    auto written = write_executable(staging, launcher_script(script_path, subcommand));
    if (written) written = file_io::rename(staging, launcher);
    // Cleans up after a failed write or rename alike. The outcome of the removal is ignored so
    // that the original error is what gets returned.
    if (!written) std::filesystem::remove(staging, ec);
    return written;
}

void try_make_executable(const std::filesystem::path& file) { (void)::chmod(file.c_str(), 0755); }

Json cli_bridge_info(const AppHandle& app, const std::filesystem::path& script_path) {
    auto launcher = launcher_path(app);
    std::error_code ec;
    // exists() follows a link, so a dangling one counts as not installed.
    bool installed = std::filesystem::exists(launcher, ec);
    Json info;
    info["endpoint"] = kCompanionEndpoint;
    info["scriptPath"] = path_text(script_path);
    info["installedBinPath"] = path_text(launcher);
    info["isInstalled"] = installed && !ec;
    info["platform"] = app.platform_name();
    return info;
}

}  // namespace korvo::commands
