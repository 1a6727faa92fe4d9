#pragma once

#include <ostream>

#include "common/app_error.hpp"

namespace korvo {

// Lets failed expectations show the error's text instead of its bytes.
inline void PrintTo(const AppError& error, std::ostream* out) { *out << '"' << error.display() << '"'; }

}  // namespace korvo
