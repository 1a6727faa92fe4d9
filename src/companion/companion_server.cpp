#include "companion/companion_server.hpp"

#include <chrono>
#include <future>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "companion/companion_log.hpp"
#include "companion/http_session.hpp"

namespace korvo::companion {

namespace net = boost::asio;
using tcp = net::ip::tcp;

struct CompanionServer::Runtime {
    explicit Runtime(CompanionConfig server_config) : config(std::move(server_config)) {}

    bool bind() {
        boost::system::error_code ec;
        tcp::endpoint endpoint{net::ip::make_address_v4("127.0.0.1"), config.port};
        acceptor.open(endpoint.protocol(), ec);
        // Lets a restarted app bind while old connections linger in TIME_WAIT; a live listener still blocks it.
        if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
        if (ec) {
            log_error_line(config, "[Korvo Companion] Failed to bind to port " + std::to_string(config.port) + ": " +
                                       ec.message());
            return false;
        }
        // Port 0 asks the system for a free one; from here on the configuration names the one taken.
        config.port = acceptor.local_endpoint().port();
        log_line(config, "[Korvo Companion & CLI Bridge] Listening on http://127.0.0.1:" + std::to_string(config.port));
        return true;
    }

    void accept_next() {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted) return;
            if (!ec) {
                // Armed first, so a connection whose set-up throws cannot end the accepting.
                accept_next();
                return serve_connection(std::move(socket), config);
            }
            // Out of descriptors and the like: pause instead of spinning on the failing accept.
            retry_timer.expires_after(std::chrono::milliseconds(100));
            retry_timer.async_wait([this](boost::system::error_code wait_ec) {
                if (!wait_ec) accept_next();
            });
        });
    }

    void run() {
        bool listening = bind();
        bound.set_value(listening);
        if (!listening) return;
        accept_next();
        // An exception that escapes a handler leaves run(); the server logs it and serves on, since an
        // exception leaving this thread would end the whole application.
        for (;;) {
            try {
                io_context.run();
                return;
            } catch (...) {
                log_current_failure(config);
            }
        }
    }

    CompanionConfig config;
    net::io_context io_context{1};
    tcp::acceptor acceptor{io_context};
    net::steady_timer retry_timer{io_context};
    std::promise<bool> bound;
    std::shared_future<bool> bound_result = bound.get_future().share();
    std::thread thread;
};

CompanionServer::CompanionServer(CompanionConfig config) : runtime_(std::make_unique<Runtime>(std::move(config))) {
    runtime_->thread = std::thread([runtime = runtime_.get()] { runtime->run(); });
}

CompanionServer::~CompanionServer() { stop(); }

bool CompanionServer::wait_until_bound() { return runtime_->bound_result.get(); }

std::uint16_t CompanionServer::port() const { return runtime_->config.port; }

void CompanionServer::stop() {
    if (!runtime_->thread.joinable()) return;
    net::post(runtime_->io_context, [runtime = runtime_.get()] {
        boost::system::error_code ignored;
        runtime->acceptor.close(ignored);
        runtime->retry_timer.cancel();
    });
    runtime_->io_context.stop();
    runtime_->thread.join();
}

std::unique_ptr<CompanionServer> start_companion_server(CompanionConfig config) {
    return std::make_unique<CompanionServer>(std::move(config));
}

}  // namespace korvo::companion
