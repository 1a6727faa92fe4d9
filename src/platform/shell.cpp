/*
 * Builds the WebKit context, the window and the view, connects them to the command channel and
 * runs the GTK main loop until it ends. run_shell owns the pieces as locals, and the signal
 * handlers and scheme callbacks reach them through raw pointers, so its frame has to outlast the
 * loop. Order matters: the context is configured before the view is made from it, and the schemes
 * are registered before the first page loads. While the loop runs, the handlers decide
 * navigations, refuse new windows and log the start-up milestones.
 */
#include "platform/shell.hpp"

#include <algorithm>
#include <thread>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands/worker_pool.hpp"
#include "platform/asset_scheme.hpp"
#include "platform/gtk_app_handle.hpp"
#include "platform/ipc_scheme.hpp"
#include "platform/logging.hpp"
#include "platform/main_window.hpp"
#include "platform/page_downloads.hpp"
#include "platform/page_extension_host.hpp"
#include "platform/page_scheme.hpp"
#include "platform/platform_name.hpp"

namespace korvo::platform {
namespace {

// Shared with the signal handlers by pointer. The view is null until run_shell has stored the
// result of make_view, so handlers must read it when they run and not keep an earlier copy.
struct ShellSession {
    const ShellConfig* config;
    WebKitWebView* view = nullptr;
};

// Returning TRUE tells WebKit that the decision has been made here. A blob of the page itself
// becomes a download, an address the configuration admits is loaded, and the rest is logged and
// ignored.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    // Response decisions are left to WebKit's default. They must leave before the cast below,
    // which is valid only for navigation and new-window decisions.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* session = static_cast<ShellSession*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Tested before the navigation rule, so a blob of the page is saved even if navigation_allowed
    // would refuse its address.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri != nullptr &&
        is_page_blob(uri, session->config->page_origin)) {
        webkit_policy_decision_download(decision);
        return TRUE;
    }
    // A new-window decision fails the type test and is refused here, whatever its address.
    const bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri != nullptr &&
                         session->config->navigation_allowed(uri);
    if (allowed) {
        webkit_policy_decision_use(decision);
    } else {
        log_record("WARN", "navigation", std::string("Refused navigation to ") + (uri != nullptr ? uri : "(none)"));
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// No second window, ever: links meant for a new window are dropped.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    log_record("WARN", "navigation", std::string("Refused new window for ") + (uri != nullptr ? uri : "(none)"));
    return nullptr;
}

// Waits for the editor's first render to reach the document, then for the frame that draws it, and
// answers with the page's start-up marks (milliseconds since navigation start) for the log.
constexpr const char* kFirstPaintScript = R"js(
const rendered = 'korvo:editor-rendered';
await new Promise((done) => {
  if (performance.getEntriesByName(rendered, 'mark').length > 0) return done();
  const observer = new PerformanceObserver((list) => {
    if (list.getEntriesByName(rendered, 'mark').length === 0) return;
    observer.disconnect();
    done();
  });
  observer.observe({ type: 'mark' });
});
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
const marks = performance.getEntriesByType('mark').filter((mark) => mark.name.startsWith('korvo:'));
return [...marks.map((mark) => `${mark.name.slice(6)} ${Math.round(mark.startTime)}`),
        `painted ${Math.round(performance.now())}`].join(', ') + ' ms';
)js";

// Start-up milestones in the log: the page has loaded, and then the editor's first frame has been drawn.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    // The signal fires for several stages of one load; only the last is of interest.
    if (event != WEBKIT_LOAD_FINISHED) return;
    log_record("INFO", "shell", std::string("Page loaded: ") + webkit_web_view_get_uri(view));
    webkit_web_view_call_async_javascript_function(
        view, kFirstPaintScript, -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            JSCValue* marks =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            std::string line = "First paint";
            // If the script failed or gave something other than a string, the line is logged
            // without the marks.
            if (marks != nullptr && jsc_value_is_string(marks)) {
                char* text = jsc_value_to_string(marks);
                line += std::string(" (") + text + ")";
                g_free(text);
            }
            if (marks != nullptr) g_object_unref(marks);
            log_record("INFO", "shell", line);
        },
        nullptr);
}

// Looks the feature up by its identifier, so on a WebKit that does not list it nothing changes.
// The features belong to the list, which is therefore released only after the loop.
void disable_link_preconnect(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (std::string_view(webkit_feature_get_identifier(feature)) == "LinkPreconnect") {
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
        }
    }
    webkit_feature_list_unref(features);
}

// Builds the script that runs ahead of the page's own. Values pass through a JSON dump, which
// quotes and escapes them into JavaScript literals: the name linux becomes { platform: "linux" }.
// The object is frozen so that page code cannot alter its fields.
std::string page_bootstrap_script(const ShellConfig& config) {
    std::string script = "window.__korvoNative = Object.freeze({ platform: " +
                         nlohmann::json(kPlatformName).dump() + " });";
    if (config.injected_policy) {
        // At document start there may be no head yet, so the meta element then goes under the root
        // element.
        script += "(() => { const meta = document.createElement('meta'); meta.httpEquiv = 'Content-Security-Policy';"
                  " meta.content = " +
                  nlohmann::json(*config.injected_policy).dump() +
                  "; (document.head || document.documentElement).prepend(meta); })();";
    }
    return script;
}

// Without application folders the context is ephemeral and keeps its website data in memory only.
// Otherwise data and cache go to separate "webview" subfolders, and the context keeps its own
// reference to the manager.
WebKitWebContext* make_context(const AppFolders* folders) {
    if (folders == nullptr) return webkit_web_context_new_ephemeral();
    const std::string data = (folders->data / "webview").string();
    const std::string cache = (folders->cache / "webview").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

WebKitWebView* make_view(WebKitWebContext* context, const ShellConfig& config, ShellSession* session) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string bootstrap = page_bootstrap_script(config);
    // Injected at document start so that __korvoNative exists before the page's scripts look for
    // it, and into the top frame only, so embedded frames do not receive it.
    WebKitUserScript* script =
        webkit_user_script_new(bootstrap.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // An injected policy marks a development build, so the web inspector is available just there.
    webkit_settings_set_enable_developer_extras(settings, config.injected_policy.has_value());
    disable_link_preconnect(settings);

    // The context and the automation flag can be given only at construction, hence g_object_new
    // with properties instead of a setter afterwards.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                              "user-content-manager", content, "is-controlled-by-automation",
                                              config.automation ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), session);
    g_signal_connect(view, "create", G_CALLBACK(on_create), session);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    return view;
}

// Lets an automation session drive the existing view. The session pointer is passed on, not the
// view, because this runs before the view exists.
void allow_automation(WebKitWebContext* context, ShellSession* session) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* automation, gpointer data) {
                         WebKitApplicationInfo* info = webkit_application_info_new();
                         webkit_application_info_set_name(info, "Korvo");
                         webkit_automation_session_set_application_info(automation, info);
                         webkit_application_info_unref(info);
                         g_signal_connect(automation, "create-web-view",
                                          G_CALLBACK(+[](WebKitAutomationSession*, gpointer inner) -> WebKitWebView* {
                                              // Hands out the one view of the shell instead of
                                              // creating another for the automation client.
                                              return static_cast<ShellSession*>(inner)->view;
                                          }),
                                          data);
                     }),
                     session);
}

}  // namespace

std::expected<void, std::string> run_shell(const ShellConfig& config) {
    int argc = 0;
    char** argv = nullptr;
    // Unlike gtk_init, the checking form returns on failure instead of ending the process, so the
    // caller gets a reason.
    if (!gtk_init_check(&argc, &argv)) {
        return std::unexpected("cannot open a display (set DISPLAY, or run it under Xvfb: xvfb-run -a korvo-desktop)");
    }
    // Missing folders do not stop the start: file logging is then not installed, the web context
    // is ephemeral and the window state goes to the working directory.
    auto folders = resolve_app_folders(config.bundle_identifier);
    if (folders) install_logging(folders->logs);
    log_record("INFO", "shell", config.product_and_version + " starting");

    ShellSession session{&config};
    WebKitWebContext* context = make_context(folders ? &*folders : nullptr);
    if (config.automation) allow_automation(context, &session);
    load_page_extension(context, config.page_origin);

    const std::filesystem::path state_file =
        folders ? folders->config / "window-state.json" : std::filesystem::path("window-state.json");
    MainWindow window(config.title.c_str(),
                      {config.initial_width, config.initial_height, config.minimum_width, config.minimum_height},
                      state_file);
    session.view = make_view(context, config, &session);
    window.attach_view(session.view);
    ask_where_to_save_downloads(context, window.window());

    GtkAppHandle app(folders, window.window(), session.view);
    // At least four workers, also where the hardware count is unknown and reported as 0: 2 gives
    // 4, 16 gives 16.
    commands::WorkerPool pool(std::max(4u, std::thread::hardware_concurrency()));
    // Holds pointers to the application handle and the pool, so it is declared after both and
    // destroyed before them.
    IpcChannel channel{config.commands, &app, &pool, config.page_origin};
    // The schemes must be known before load_uri below, since the start address and the page's
    // requests may use them.
    register_page_scheme(context, config);
    register_asset_scheme(context, folders ? &*folders : nullptr);
    register_ipc_scheme(context, &channel);
    answer_save_area_requests(session.view, &channel);

    window.show();
    // The page starts loading first: launching the web process is the longest step of start-up, and
    // the hook's work overlaps it. The page cannot reach the hook's effects before the hook is done,
    // because its requests are answered on this thread, which runs the hook before the main loop.
    webkit_web_view_load_uri(session.view, config.start_url.c_str());
    if (config.startup_hook) config.startup_hook(app);
    // Blocks until the loop is told to quit; the locals above stay alive throughout for the
    // callbacks that point to them.
    gtk_main();
    if (config.shutdown_hook) config.shutdown_hook();
    log_record("INFO", "shell", config.product_and_version + " stopped");
    return {};
}

}  // namespace korvo::platform
