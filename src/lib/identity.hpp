#pragma once

#include <string_view>

namespace korvo::identity {

inline constexpr std::string_view product_name = "Korvo";
inline constexpr std::string_view version = "1.2.1";
inline constexpr std::string_view bundle_identifier = "com.korvo.desktop";

inline constexpr std::string_view window_title = "Korvo";
inline constexpr int initial_width = 1440;
inline constexpr int initial_height = 900;
inline constexpr int minimum_width = 900;
inline constexpr int minimum_height = 600;

// Where the embedded editor is served, and the names the policy and the navigation rule agree on.
inline constexpr std::string_view page_scheme = "korvo";
inline constexpr std::string_view page_origin = "korvo://localhost";
inline constexpr std::string_view entry_page = "korvo://localhost/index.html";
// Host name the editor would be served under over http(s) where custom schemes are unavailable.
inline constexpr std::string_view local_http_host = "korvo.localhost";
inline constexpr std::string_view ipc_http_origin = "http://ipc.localhost";
inline constexpr std::string_view dev_server_origin = "http://localhost:5173";
inline constexpr std::string_view dev_server_socket_origin = "ws://localhost:5173";
inline constexpr std::string_view dev_server_url = "http://localhost:5173/";

}  // namespace korvo::identity
