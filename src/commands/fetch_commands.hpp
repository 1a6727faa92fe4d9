#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

// fetch_remote_image(url): the image at an https address as a Base64 data URL, fetched under the
// address guard on the worker pool.
Command fetch_remote_image_command();

}  // namespace korvo::commands
