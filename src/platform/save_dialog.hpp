#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <gtk/gtk.h>

#include "commands/app_handle.hpp"

namespace korvo::platform {

// Shows the native save dialog over `parent` without waiting; `chosen` runs once, on the main
// thread, with the path the user chose or with nothing on cancel.
void show_save_dialog(GtkWindow* parent, const commands::SaveDialogOptions& options,
                      std::function<void(std::optional<std::filesystem::path>)> chosen);

}  // namespace korvo::platform
