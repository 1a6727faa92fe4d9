#include "lib/startup_hook.hpp"

#include <memory>

#include "companion/companion_server.hpp"
#include "lib/artwork.hpp"
#include "storage/board_paths.hpp"
#include "storage/temporary_files.hpp"

namespace korvo {
namespace {

std::unique_ptr<companion::CompanionServer> companion_server;

}  // namespace

void run_startup_hook(commands::AppHandle& app) {
    // Before the editor can ask for the board: saves of an earlier run that was killed left their
    // temporary files, which nothing else would ever remove.
    if (auto data = app.app_data_dir()) storage::remove_abandoned_temporaries(*data / storage::kBoardFileName);

    companion::CompanionConfig config;
    config.emit = [&app](std::string_view event, const nlohmann::json& payload) { app.emit(event, payload); };
    config.board_file_path = [&app]() -> std::expected<std::filesystem::path, std::string> {
        auto data = app.app_data_dir();
        if (!data) return std::unexpected(data.error());
        return *data / storage::kBoardFileName;
    };
    companion_server = companion::start_companion_server(std::move(config));

    app.run_on_main([&app] {
        if (app.on_main_thread()) app.set_window_icon(artwork::default_icon_png);
    });
}

void stop_companion_server() { companion_server.reset(); }

}  // namespace korvo
