/*
 * Assembles the shell's configuration, hands it to the platform layer and turns the outcome into
 * an exit status. The build kind is fixed at compile time and selects between embedded pages and
 * the dev server. Callbacks in the configuration connect the shell to navigation checks, embedded
 * files and the startup and shutdown hooks.
 */
#include "lib/run.hpp"

#include <cstdio>
#include <string_view>

#include "commands/command_table.hpp"
#include "common/huge_pages.hpp"
#include "lib/artwork.hpp"
#include "lib/context_thread.hpp"
#include "lib/embedded_files.hpp"
#include "lib/identity.hpp"
#include "lib/navigation_rule.hpp"
#include "lib/security_policy.hpp"
#include "lib/startup_hook.hpp"
#include "platform/shell.hpp"

#ifndef KORVO_ANNOUNCEMENT_ORIGIN
#error "KORVO_ANNOUNCEMENT_ORIGIN must be set by the build"
#endif

namespace korvo {
namespace {

#ifdef KORVO_DEV_SERVER
constexpr BuildKind build_kind = BuildKind::Development;
#else
constexpr BuildKind build_kind = BuildKind::Production;
#endif

// Answers one page request from the embedded files, or nullopt when the path has none. Each served
// file gets a policy with a newly made nonce.
std::optional<platform::ServedPage> serve_embedded(std::string_view request_path) {
    auto body = read_embedded_file(request_path);
    if (!body) return std::nullopt;
    const std::string nonce = make_style_nonce();
    platform::ServedPage page;
    page.content_type = std::string(media_type_for(request_path));
    page.security_policy = security_policy(build_kind, nonce, KORVO_ANNOUNCEMENT_ORIGIN);
    // The nonce in the page must be the one already written into the policy, or the browser would
    // reject the page's style element. Files other than the entry page pass through unchanged.
    page.body = request_path == "/index.html" ? add_style_nonce(*body, nonce) : std::move(*body);
    return page;
}

platform::ShellConfig make_shell_config(bool automation) {
    const bool development = build_kind == BuildKind::Development;
    platform::ShellConfig config;
    config.bundle_identifier = std::string(identity::bundle_identifier);
    config.product_and_version = std::string(identity::product_name) + " " + std::string(identity::version);
    config.title = std::string(identity::window_title);
    config.initial_width = identity::initial_width;
    config.initial_height = identity::initial_height;
    config.minimum_width = identity::minimum_width;
    config.minimum_height = identity::minimum_height;
    config.page_scheme = std::string(identity::page_scheme);
    config.page_origin = std::string(development ? identity::dev_server_origin : identity::page_origin);
    config.start_url = std::string(development ? identity::dev_server_url : identity::entry_page);
    // In development the start page comes from the dev server and not from serve_embedded, so the
    // policy is handed over here instead. The nonce can stay empty because the development policy
    // does not use it.
    if (development) config.injected_policy = security_policy(build_kind, "", KORVO_ANNOUNCEMENT_ORIGIN);
    config.automation = automation;
    config.navigation_allowed = [](std::string_view address) { return navigation_allowed(address, build_kind); };
    config.serve_page = serve_embedded;
    // Static because the configuration keeps only a pointer to the table, which must outlive this
    // function.
    static const std::vector<commands::Command> table =
        commands::make_command_table({artwork::default_icon_png, artwork::light_icon_png});
    config.commands = &table;
    config.startup_hook = run_startup_hook;
    config.shutdown_hook = stop_companion_server;
    return config;
}

}  // namespace

int run(int argc, char** argv) {
    // Comes first, before there is any state that a restart would throw away.
    restart_with_huge_page_allocations(argv);
    bool automation = false;
    // Starts at 1 to skip the program name. The flag counts at any position, and other arguments
    // are ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--automation") automation = true;
    }
    platform::ShellConfig config;
    build_on_large_stack([&] { config = make_shell_config(automation); });
    auto outcome = platform::run_shell(config);
    if (!outcome) {
        std::fprintf(stderr, "error while running Korvo desktop application: %s\n", outcome.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace korvo
