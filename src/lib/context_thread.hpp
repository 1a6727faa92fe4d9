#pragma once

#include <functional>

namespace korvo {

// Runs `build` on a thread with an 8 MiB stack and waits for it. If the thread cannot be created
// the process aborts; if `build` fails abnormally the process exits with status 101.
void build_on_large_stack(const std::function<void()>& build);

}  // namespace korvo
