#pragma once

#include <boost/asio/ip/tcp.hpp>

#include "companion/companion_server.hpp"

namespace korvo::companion {

// Serves one accepted connection on the server's io_context until it closes, times out or fails.
// The config must outlive the io_context.
void serve_connection(boost::asio::ip::tcp::socket socket, const CompanionConfig& config);

}  // namespace korvo::companion
