#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/app_handle.hpp"
#include "commands/command.hpp"

namespace korvo::platform {

// One file of the editor as the page scheme serves it.
struct ServedPage {
    std::string body;
    std::string content_type;
    std::string security_policy;  // sent as the Content-Security-Policy header
};

// Everything the shell needs to know about the application; the platform layer knows no rules.
struct ShellConfig {
    std::string bundle_identifier;
    std::string product_and_version;  // for the log, e.g. "Korvo 1.2.1"
    std::string title;
    int initial_width = 0;
    int initial_height = 0;
    int minimum_width = 0;
    int minimum_height = 0;
    std::string page_scheme;   // the custom scheme the editor is served under
    std::string page_origin;   // its origin, admitted by the bridge's CORS answer
    std::string start_url;
    // Development builds load the dev server, which cannot send our policy header; the shell then
    // adds this policy to the page as a meta element.
    std::optional<std::string> injected_policy;
    bool automation = false;
    std::function<bool(std::string_view address)> navigation_allowed;
    std::function<std::optional<ServedPage>(std::string_view request_path)> serve_page;
    const std::vector<commands::Command>* commands = nullptr;
    std::function<void(commands::AppHandle&)> startup_hook;
    // Runs after the event loop ends, while the application handle still exists.
    std::function<void()> shutdown_hook;
};

// Builds the window and webview and runs the event loop until the window closes.
// The error is the reason the loop could not start (no display, for example).
std::expected<void, std::string> run_shell(const ShellConfig& config);

}  // namespace korvo::platform
