/*
 * Turns a path into a file URI and sends it to the desktop's FileManager1 service over the session
 * bus; without a bus or a running service it opens the parent folder with the default handler. The
 * reply to the service call is not read, so on that route success means only that the request was
 * sent off. The fallback does report a failed launch.
 */
#include "platform/reveal.hpp"

#include <gio/gio.h>

namespace korvo::platform {
namespace {

std::string file_uri(const std::filesystem::path& path) {
    // GLib gives null for a path it cannot convert, such as a relative one; callers see that as an
    // empty string.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string result = uri != nullptr ? uri : "";
    g_free(uri);
    return result;
}

// Asks only whether the service is running now, which does not start it. The wait blocks the
// calling thread for at most 500 ms, and an error or timeout counts as no service.
bool has_file_manager_service(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.FileManager1"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 500,
        nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

}  // namespace

std::expected<void, std::string> reveal_path(const std::filesystem::path& path) {
    const std::string uri = file_uri(path);
    if (uri.empty()) return std::unexpected("the path cannot be written as a file address");

    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        if (has_file_manager_service(bus)) {
            const gchar* uris[] = {uri.c_str(), nullptr};
            g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                   "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""),
                                   nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
            g_object_unref(bus);
            return {};
        }
        g_object_unref(bus);
    }

    const std::string parent = file_uri(path.parent_path());
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(parent.c_str(), nullptr, &error)) {
        std::string reason = error != nullptr ? error->message : "no file manager is available";
        g_clear_error(&error);
        return std::unexpected(reason);
    }
    return {};
}

}  // namespace korvo::platform
