/*
 * Serves files from disk to the page under the asset scheme. Each request's path is decoded,
 * checked against the data and cache folders and only then opened. Refused paths get a 403 and
 * files that cannot be opened a 404.
 */
#include "platform/asset_scheme.hpp"

#include <fstream>
#include <iterator>

#include "platform/scheme_response.hpp"

namespace korvo::platform {
namespace {

// Compares whole path components, not characters, so /data/app-old is not inside /data/app. Both
// paths must already be resolved. The root itself does not count as inside.
bool is_inside(const std::filesystem::path& candidate, const std::filesystem::path& root) {
    auto candidate_part = candidate.begin();
    for (const auto& root_part : root) {
        // A trailing slash on the root yields an empty last component, which would match nothing
        // in the candidate.
        if (root_part.empty()) continue;
        if (candidate_part == candidate.end() || *candidate_part != root_part) return false;
        ++candidate_part;
    }
    return candidate_part != candidate.end();
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* folders = static_cast<const AppFolders*>(data);
    gchar* decoded = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr);
    // Decoding gives null for malformed escapes; the path is then empty, hence not absolute, and
    // ends in the 403 below.
    const std::filesystem::path path = decoded != nullptr ? decoded : "";
    g_free(decoded);
    if (folders == nullptr || !asset_path_permitted(path, {folders->data, folders->cache})) {
        finish_request(request, 403, "Forbidden", "text/plain; charset=utf-8");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        finish_request(request, 404, "Not found", "text/plain; charset=utf-8");
        return;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gboolean uncertain = FALSE;
    // Guesses from the file name and at most the first 4096 bytes. This has to happen before the
    // body is moved into the response.
    gchar* content_type = g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(body.data()),
                                               std::min<std::size_t>(body.size(), 4096), &uncertain);
    gchar* mime = content_type != nullptr ? g_content_type_get_mime_type(content_type) : nullptr;
    const std::string media_type = mime != nullptr ? mime : "application/octet-stream";
    g_free(mime);
    g_free(content_type);
    finish_request(request, 200, std::move(body), media_type, {{"Access-Control-Allow-Origin", "*"}});
}

}  // namespace

bool asset_path_permitted(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots) {
    if (!path.is_absolute()) return false;
    std::error_code error;
    // Resolves links and dot segments before comparing, so "/data/app/../x" is judged as
    // "/data/x". Parts that do not exist yet are allowed.
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    for (const auto& root : roots) {
        const auto resolved_root = std::filesystem::weakly_canonical(root, error);
        if (!error && is_inside(resolved, resolved_root)) return true;
    }
    return false;
}

// The context keeps the bare folders pointer for later requests, so the folders must outlive it. A
// null pointer makes each request end in a 403.
void register_asset_scheme(WebKitWebContext* context, const AppFolders* folders) {
    webkit_web_context_register_uri_scheme(context, "asset", serve, const_cast<AppFolders*>(folders), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "asset");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "asset");
}

}  // namespace korvo::platform
