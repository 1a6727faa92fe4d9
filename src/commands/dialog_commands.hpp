#pragma once

#include <nlohmann/json.hpp>

#include "commands/command.hpp"

namespace korvo::commands {

// The editor's options record ({"options": {"defaultPath", "filters": [{"name", "extensions"}]}}),
// read leniently: a missing or mistyped part is left out rather than refused.
SaveDialogOptions read_save_dialog_options(const nlohmann::json& args);

// plugin:dialog|save: asks the user for a path to save to; replies with the path, or null on cancel.
Command save_dialog_command();

}  // namespace korvo::commands
