/*
 * A small blocking HTTP client that sends the exact bytes a test gives it and parses the answers
 * with Beast. Bytes received beyond one answer are kept in pending_ and fed to the next read, so
 * answers to pipelined requests are not lost. send_request wraps one exchange on a connection of
 * its own.
 */
#include "loopback_client.hpp"

#include <sys/socket.h>
#include <sys/time.h>

#include <stdexcept>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace korvo::companion::testing {

namespace net = boost::asio;
namespace http = boost::beast::http;

namespace {

// Splits the wait because tv_usec must stay below one million: 1500 ms becomes 1 s and 500000 µs.
void set_receive_timeout(net::ip::tcp::socket& socket, std::chrono::milliseconds wait) {
    timeval tv{};
    tv.tv_sec = wait.count() / 1000;
    tv.tv_usec = (wait.count() % 1000) * 1000;
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

// The io_context is never run, as these blocking calls do not need it. A failed connect throws.
LoopbackConnection::LoopbackConnection(std::uint16_t port) : socket_(io_) {
    socket_.connect({net::ip::make_address_v4("127.0.0.1"), port});
    set_receive_timeout(socket_, std::chrono::seconds(5));
}

// net::write repeats until all bytes are sent, where a single write_some may send only a part.
void LoopbackConnection::send(const std::string& bytes) { net::write(socket_, net::buffer(bytes)); }

HttpReply LoopbackConnection::read_reply() {
    boost::beast::flat_buffer buffer;
    if (!pending_.empty()) {
        auto space = buffer.prepare(pending_.size());
        net::buffer_copy(space, net::buffer(pending_));
        // Copied bytes become readable only after commit.
        buffer.commit(pending_.size());
        pending_.clear();
    }
    http::response_parser<http::string_body> parser;
    // Beast's default limit for a response body is 8 MB, so larger answers need this.
    parser.body_limit(64 * 1024 * 1024);
    http::read(socket_, buffer, parser);
    // Bytes after this answer belong to the next one.
    pending_.assign(static_cast<const char*>(buffer.data().data()), buffer.size());
    HttpReply reply;
    reply.status = parser.get().result_int();
    // A repeated header gets an entry for each occurrence, which lets tests count duplicates.
    for (const auto& field : parser.get()) {
        reply.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    reply.body = parser.get().body();
    return reply;
}

// Use it only when no more answers are wanted: a byte that does arrive is read and dropped, not
// put into pending_.
bool LoopbackConnection::closed_by_server(std::chrono::milliseconds wait) {
    set_receive_timeout(socket_, wait);
    char byte = 0;
    boost::system::error_code ec;
    socket_.read_some(net::buffer(&byte, 1), ec);
    set_receive_timeout(socket_, std::chrono::seconds(5));
    return ec == net::error::eof || ec == net::error::connection_reset;
}

std::string request_text(const std::string& method, const std::string& target, std::uint16_t port,
                         const std::string& body, const std::string& extra_headers) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\nConnection: close\r\n" + extra_headers;
    // A POST or PUT states its length even when empty, as Content-Length: 0. Each extra header
    // must bring its own line ending.
    if (method == "POST" || method == "PUT" || !body.empty()) {
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + "\r\n" + body;
}

HttpReply send_request(std::uint16_t port, const std::string& raw_request) {
    LoopbackConnection connection(port);
    connection.send(raw_request);
    return connection.read_reply();
}

}  // namespace korvo::companion::testing
