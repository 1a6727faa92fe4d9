#pragma once

#include <string_view>

#include <gtk/gtk.h>

#include "commands/dispatch.hpp"

namespace korvo::platform {

// Shows the native save dialog for the options the editor sends ({"options": {"defaultPath",
// "filters": [{"name", "extensions"}]}}) and replies with the chosen path, or null on cancel.
void show_save_dialog(GtkWindow* parent, std::string_view arguments_json, commands::ReplySink reply);

}  // namespace korvo::platform
