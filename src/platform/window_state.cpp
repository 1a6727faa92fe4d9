/*
 * Keeps the main window's state in a small JSON file. Loading is tolerant: a missing or malformed
 * file, or one without a positive size, gives no state, while other absent or mistyped fields fall
 * back on their own.
 */
#include "platform/window_state.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

namespace korvo::platform {

std::optional<WindowState> load_window_state(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // With exceptions turned off, a syntax error gives a discarded value, which the object test
    // below rejects.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto integer = [&json](const char* key) -> std::optional<int> {
        auto found = json.find(key);
        if (found == json.end() || !found->is_number_integer()) return std::nullopt;
        return found->get<int>();
    };
    auto flag = [&json](const char* key, bool fallback) {
        auto found = json.find(key);
        return found != json.end() && found->is_boolean() ? found->get<bool>() : fallback;
    };
    WindowState state;
    auto width = integer("width");
    auto height = integer("height");
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    state.width = *width;
    state.height = *height;
    // Position is optional and may be negative, unlike the size.
    state.x = integer("x");
    state.y = integer("y");
    state.maximized = flag("maximized", false);
    state.fullscreen = flag("fullscreen", false);
    state.visible = flag("visible", true);
    state.decorated = flag("decorated", true);
    return state;
}

bool save_window_state(const std::filesystem::path& file, const WindowState& state) {
    nlohmann::json json = {{"width", state.width},         {"height", state.height},
                           {"maximized", state.maximized}, {"fullscreen", state.fullscreen},
                           {"visible", state.visible},     {"decorated", state.decorated}};
    // An unknown position is left out of the file, so loading finds it unset again.
    if (state.x) json["x"] = *state.x;
    if (state.y) json["y"] = *state.y;
    std::error_code error;
    // The result is not checked here: if the folder is missing, opening the temporary file fails
    // and false is returned below.
    std::filesystem::create_directories(file.parent_path(), error);
    auto temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out) return false;
    }
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace korvo::platform
