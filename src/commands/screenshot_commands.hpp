#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

// answer_screenshot {requestId, dataUrl, error}: the editor's answer to a waiting screenshot request
// of the companion server, a PNG data URL or (with an empty data URL) the reason it could not draw.
Command answer_screenshot_command();

}  // namespace korvo::commands
