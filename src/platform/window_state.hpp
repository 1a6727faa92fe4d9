#pragma once

#include <filesystem>
#include <optional>

namespace korvo::platform {

// Everything about the main window that is restored on the next start.
struct WindowState {
    int width = 0;
    int height = 0;
    std::optional<int> x;
    std::optional<int> y;
    bool maximized = false;
    bool fullscreen = false;
    bool visible = true;
    bool decorated = true;
};

std::optional<WindowState> load_window_state(const std::filesystem::path& file);
// Written through a temporary file and a rename, so a crash never leaves half a state file.
bool save_window_state(const std::filesystem::path& file, const WindowState& state);

}  // namespace korvo::platform
