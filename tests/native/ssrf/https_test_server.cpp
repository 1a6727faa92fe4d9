/*
 * Runs a small HTTPS server on the loopback address for tests. One thread accepts connections and
 * gives each its own thread, which does the TLS handshake, reads a single request head, records
 * it, runs the handler registered for its target and closes. Handlers write raw bytes through an
 * Exchange, so a test controls the response down to malformed or stalled ones. All threads share
 * one State, whose mutex guards the routes, the recorded requests and the stop flag. The
 * destructor raises that flag, wakes the threads and joins them before State goes away.
 */
#include "https_test_server.hpp"

#include <openssl/ssl.h>

#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace korvo::ssrf::testing {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<tcp::socket>;

// Ports are tried upwards from here and the first one that can be bound is kept, so servers
// running side by side get different ports.
constexpr std::uint16_t kFirstPort = 47100;
constexpr std::uint16_t kLastPort = 47199;

std::string lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can have as plain char.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Request target and Host header of a request head.
ReceivedRequest read_request_head(std::string_view head) {
    ReceivedRequest request;
    const std::string_view request_line = head.substr(0, head.find("\r\n"));
    // For "GET /a HTTP/1.1" the first space is at 3, so the target starts at 4 and ends before the
    // space at 6. Without any space, npos + 1 wraps to 0 and the whole line becomes the target.
    const std::size_t target_begin = request_line.find(' ') + 1;
    request.target = std::string(request_line.substr(target_begin, request_line.find(' ', target_begin) - target_begin));
    // The search runs on a lower-case copy of equal length, so its offsets also fit head, from
    // which the value is taken with its case unchanged.
    const std::string lowered = lower(std::string(head));
    if (const std::size_t host = lowered.find("\r\nhost:"); host != std::string::npos) {
        // 7 is the length of "\r\nhost:". With an empty value the search stops at the line end and
        // the result is an empty string.
        const std::size_t value = head.find_first_not_of(' ', host + 7);
        request.host_header = std::string(head.substr(value, head.find("\r\n", value) - value));
    }
    return request;
}

}  // namespace

// Lives on the heap so that its address stays fixed while threads hold pointers and references to
// it. io has to stay above acceptor, which is built from it and must be destroyed before it.
struct HttpsTestServer::State {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::uint16_t port = 0;

    // Guards stopping, routes and requests, and is the mutex that stopped_signal waits with.
    std::mutex mutex;
    std::condition_variable stopped_signal;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::vector<ReceivedRequest> requests;

    std::vector<std::thread> connections;  // touched by the acceptor thread only, until it is joined
    std::thread acceptor_thread;

    void accept_loop();
    void serve(tcp::socket socket);
};

namespace {

// What a handler sees of its connection. It only borrows the stream and parts of State, so a
// handler must not keep it after returning. stopping_ is a reference so that a running stall
// notices the flag when it changes.
class TlsExchange final : public Exchange {
public:
    TlsExchange(TlsStream& stream, std::mutex& mutex, std::condition_variable& stopped_signal, const bool& stopping)
        : stream_(stream), mutex_(mutex), stopped_signal_(stopped_signal), stopping_(stopping) {}

    // Returns false when the client has gone. The error code overload is used because an exception
    // leaving a connection thread would end the whole test program.
    bool write(std::string_view bytes) override {
        boost::system::error_code error;
        asio::write(stream_, asio::buffer(bytes.data(), bytes.size()), error);
        return !error;
    }

    // Holds the response back for at most limit, but returns early when the server stops, so the
    // destructor need not wait out a long stall. The wait releases the mutex, letting other
    // connections carry on, and the predicate covers a stop raised before the call.
    void stall(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mutex_);
        stopped_signal_.wait_for(lock, limit, [this] { return stopping_; });
    }

private:
    TlsStream& stream_;
    std::mutex& mutex_;
    std::condition_variable& stopped_signal_;
    const bool& stopping_;
};

}  // namespace

void HttpsTestServer::State::accept_loop() {
    while (true) {
        tcp::socket socket(io);
        boost::system::error_code error;
        acceptor.accept(socket, error);
        {
            // The flag is checked straight after accept, before the error and before serving. The
            // destructor's own wake-up connection therefore ends the loop here and gets no thread.
            const std::lock_guard lock(mutex);
            if (stopping) return;
        }
        // mutable is required because the lambda moves its captured socket on into serve.
        if (!error) connections.emplace_back([this, socket = std::move(socket)]() mutable { serve(std::move(socket)); });
    }
}

void HttpsTestServer::State::serve(tcp::socket socket) {
    TlsStream stream(std::move(socket), tls);
    boost::system::error_code error;
    stream.handshake(asio::ssl::stream_base::server, error);
    if (error) return;  // e.g. a client that refused the certificate
    asio::streambuf head_buffer;
    // May read past the blank line, so head can hold more than the header block. read_request_head
    // stops at line ends and is not disturbed by that.
    asio::read_until(stream, head_buffer, "\r\n\r\n", error);
    if (error) return;
    const std::string head(asio::buffers_begin(head_buffer.data()), asio::buffers_end(head_buffer.data()));

    ReceivedRequest request = read_request_head(head);
    // Null when the client sent no server name in the handshake; server_name then keeps its
    // default.
    if (const char* server_name = SSL_get_servername(stream.native_handle(), TLSEXT_NAMETYPE_host_name)) {
        request.server_name = server_name;
    }
    // The handler is copied under the lock and run after its release. stall locks the same mutex,
    // so calling the handler with the lock held would deadlock.
    Handler handler;
    {
        const std::lock_guard lock(mutex);
        // Recorded before the response is written and also for unknown targets, so a test can see
        // every request whose head arrived.
        requests.push_back(request);
        if (const auto found = routes.find(request.target); found != routes.end()) handler = found->second;
    }
    TlsExchange exchange(stream, mutex, stopped_signal, stopping);
    if (handler) {
        handler(exchange);
    } else {
        exchange.write(http_response("HTTP/1.1 404 Not Found", "Content-Length: 0\r\n", ""));
    }
    // Send close_notify without waiting for the client's, then close: bodies without a length end here.
    SSL_shutdown(stream.native_handle());
    stream.lowest_layer().close(error);
}

HttpsTestServer::HttpsTestServer(const TestCertificate& certificate) : state_(std::make_unique<State>()) {
    state_->tls.use_certificate_chain_file(certificate.certificate().string());
    state_->tls.use_private_key_file(certificate.private_key().string(), asio::ssl::context::pem);
    for (std::uint16_t port = kFirstPort; port <= kLastPort && state_->port == 0; ++port) {
        boost::system::error_code error;
        state_->acceptor.open(tcp::v4(), error);
        state_->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        state_->acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), port), error);
        if (!error) state_->acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            // The acceptor has to be closed before the next round can open it again.
            state_->acceptor.close(error);
            continue;
        }
        state_->port = port;
    }
    // Thrown before the thread exists, so no running thread is left behind when construction
    // fails.
    if (state_->port == 0) throw std::runtime_error("no free port in 47100-47199");
    // Started last, once certificate and port are set. It captures the State pointer and not this,
    // so it does not depend on where the server object itself lives.
    state_->acceptor_thread = std::thread([state = state_.get()] { state->accept_loop(); });
}

// The order matters: raise the flag, release stalled handlers, wake the blocking accept, then
// join. The acceptor goes first because it is the one that adds to connections; only after its
// join can that list be walked without a lock.
HttpsTestServer::~HttpsTestServer() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopped_signal.notify_all();
    // A connection of our own wakes the blocking accept so the loop sees the stop.
    tcp::socket wake(state_->io);
    boost::system::error_code ignored;
    wake.connect(tcp::endpoint(asio::ip::address_v4::loopback(), state_->port), ignored);
    state_->acceptor_thread.join();
    for (auto& connection : state_->connections) connection.join();
}

void HttpsTestServer::route(std::string target, Handler handler) {
    // Routes can be added or replaced while the server runs. A request already being handled keeps
    // the copy of the handler it took.
    const std::lock_guard lock(state_->mutex);
    state_->routes[std::move(target)] = std::move(handler);
}

void HttpsTestServer::respond(std::string target, std::string raw_response) {
    // The bytes are sent exactly as given, with no length or header added.
    route(std::move(target), [raw_response = std::move(raw_response)](Exchange& exchange) { exchange.write(raw_response); });
}

std::uint16_t HttpsTestServer::port() const { return state_->port; }

std::vector<ReceivedRequest> HttpsTestServer::requests() const {
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// Each header line must bring its own "\r\n"; this adds only the status line's end and the blank
// line. "Content-Length: 0\r\n" thus ends in "\r\n\r\n". No length is worked out from the body.
std::string http_response(std::string_view status_line, std::string_view headers, std::string_view body) {
    std::string response(status_line);
    response += "\r\n";
    response += headers;
    response += "\r\n";
    response += body;
    return response;
}

}  // namespace korvo::ssrf::testing
