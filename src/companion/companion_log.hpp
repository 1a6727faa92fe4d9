#pragma once

#include <iostream>
#include <string_view>

#include "companion/companion_server.hpp"

namespace korvo::companion {

inline void log_line(const CompanionConfig& config, std::string_view line) {
    if (config.print_line) return config.print_line(line);
    std::cout << line << std::endl;
}

inline void log_error_line(const CompanionConfig& config, std::string_view line) {
    if (config.print_error_line) return config.print_error_line(line);
    std::cerr << line << std::endl;
}

}  // namespace korvo::companion
