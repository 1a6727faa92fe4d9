/*
 * Answers requests under the page scheme with what the configuration's serve_page callback
 * returns, or with a 404 where it has no page for the path. WebKit is handed a bare pointer to the
 * configuration, which must therefore outlive the last request of the context.
 */
#include "platform/page_scheme.hpp"

#include "platform/scheme_response.hpp"

namespace korvo::platform {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* config = static_cast<const ShellConfig*>(data);
    std::string path = webkit_uri_scheme_request_get_path(request);
    // An address without a path asks for the index page: both "" and "/" are looked up as
    // "/index.html".
    if (path.empty() || path == "/") path = "/index.html";
    auto page = config->serve_page(path);
    if (!page) {
        finish_request(request, 404, "Not found", "text/plain; charset=utf-8");
        return;
    }
    finish_request(request, 200, std::move(page->body), page->content_type,
                   {{"Content-Security-Policy", page->security_policy}, {"Cache-Control", "no-store"}});
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const ShellConfig& config) {
    webkit_web_context_register_uri_scheme(context, config.page_scheme.c_str(), serve,
                                           const_cast<ShellConfig*>(&config), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, config.page_scheme.c_str());
}

}  // namespace korvo::platform
