#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "test_certificate.hpp"

namespace korvo::ssrf::testing {

struct ReceivedRequest {
    std::string target;       // request target as sent, e.g. "/img.png"
    std::string host_header;  // value of the Host header
    std::string server_name;  // TLS server name indication
};

// What a route handler can do with one request: write raw bytes back, or stall.
class Exchange {
public:
    virtual ~Exchange() = default;
    // False once the client has gone away.
    virtual bool write(std::string_view bytes) = 0;
    // Blocks until the server shuts down or `limit` passes.
    virtual void stall(std::chrono::milliseconds limit) = 0;
};

// An HTTPS/1.1 server on 127.0.0.1 that answers each request target from a table of handlers,
// one connection per request, each on its own thread. It takes the first free port of 47100-47199.
class HttpsTestServer {
public:
    using Handler = std::function<void(Exchange&)>;

    explicit HttpsTestServer(const TestCertificate& certificate);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    void route(std::string target, Handler handler);
    // Answers the target with these exact bytes.
    void respond(std::string target, std::string raw_response);

    std::uint16_t port() const;
    std::vector<ReceivedRequest> requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A complete response: status line, header lines (each ending in "\r\n"), blank line, body.
std::string http_response(std::string_view status_line, std::string_view headers, std::string_view body);

}  // namespace korvo::ssrf::testing
