#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace korvo::companion::testing {

struct HttpReply {
    unsigned status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;
};

// A blocking client connection to 127.0.0.1 that writes raw bytes and reads whole answers, so tests
// see exactly what goes over the socket. Every read gives up after a few seconds instead of hanging.
class LoopbackConnection {
public:
    explicit LoopbackConnection(std::uint16_t port);

    void send(const std::string& bytes);
    // Reads one answer (an interim 100 Continue counts as one).
    HttpReply read_reply();
    // True when the server closed the connection before the wait ended.
    bool closed_by_server(std::chrono::milliseconds wait);

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    std::string pending_;
};

// One request with a Host header for the port and Connection: close.
std::string request_text(const std::string& method, const std::string& target, std::uint16_t port,
                         const std::string& body = "", const std::string& extra_headers = "");

HttpReply send_request(std::uint16_t port, const std::string& raw_request);

}  // namespace korvo::companion::testing
