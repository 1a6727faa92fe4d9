#pragma once

#include <exception>
#include <iostream>
#include <string>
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

// Call inside a catch block: writes the exception being handled as one line on standard error.
inline void log_current_failure(const CompanionConfig& config) {
    try {
        throw;
    } catch (const std::exception& failure) {
        log_error_line(config, std::string("[Korvo Companion] Request failed: ") + failure.what());
    } catch (...) {
        log_error_line(config, "[Korvo Companion] Request failed");
    }
}

}  // namespace korvo::companion
