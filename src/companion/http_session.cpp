#include "companion/http_session.hpp"

#include <array>
#include <limits>
#include <memory>
#include <optional>

#include <boost/beast/core.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http.hpp>

#include "companion/companion_log.hpp"
#include "companion/http_response.hpp"
#include "companion/request_guard.hpp"
#include "companion/routes.hpp"
#include "companion/screenshot_route.hpp"

namespace korvo::companion {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

using Request = http::request<http::string_body>;

bool host_allowed(const Request& request, std::uint16_t port) {
    // Exactly one Host header naming this server; a rebound foreign name or a missing header is refused.
    if (request.count(http::field::host) != 1) return false;
    auto host = request[http::field::host];
    return is_loopback_host({host.data(), host.size()}, port);
}

bool from_web_page(const Request& request) {
    auto [first, last] = request.equal_range(http::field::origin);
    for (auto it = first; it != last; ++it) {
        auto origin = it->value();
        if (is_web_page_origin({origin.data(), origin.size()})) return true;
    }
    return false;
}

bool expects_continue(const Request& request) {
    return beast::iequals(request[http::field::expect], "100-continue");
}

// One connection: requests are read one after another (keep-alive), each within the read timeout.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(net::ip::tcp::socket socket, const CompanionConfig& config)
        : stream_(std::move(socket)), config_(config), shot_timer_(stream_.get_executor()) {}

    // A server stopped while a screenshot request waits leaves nothing behind in the registry.
    ~Session() {
        if (!shot_id_.empty() && config_.screenshots) config_.screenshots->withdraw(shot_id_);
    }

    void start() { read_header(); }

private:
    void read_header() {
        parser_.emplace();
        response_sent_ = false;
        // The body limit depends on the method, so it is applied once the header is known.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(config_.read_timeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->on_header(ec);
                                });
    }

    void on_header(beast::error_code ec) {
        // End of stream, a stalled client, or bytes that are not HTTP: there is nobody useful to answer.
        if (ec) return close_now();
        answer_guarded([this] { route_request(); });
    }

    void route_request() {
        const auto& request = parser_->get();
        if (!host_allowed(request, config_.port)) return answer(error_answer(403, "Host not allowed"));
        // A web page may not even learn that the server runs: no route, not even OPTIONS or a 404, answers it.
        if (from_web_page(request)) return answer(error_answer(403, "Origin not allowed"));
        std::string_view target{request.target().data(), request.target().size()};
        switch (request.method()) {
            case http::verb::options: return answer(options_answer());
            case http::verb::get:
                if (is_screenshot_route(target)) return start_screenshot(target);
                return answer(answer_get(target, config_));
            case http::verb::post: return start_post();
            default: return answer(method_not_allowed_answer());
        }
    }

    // Asks the editor for the picture and waits, without blocking other connections, for its answer
    // or the timeout, whichever comes first.
    void start_screenshot(std::string_view target) {
        auto query = parse_screenshot_query(target);
        if (!query) return answer(std::move(query.error()));
        if (!config_.screenshots || !config_.emit) return answer(error_answer(503, "The editor is not available"));
        std::weak_ptr<Session> weak = shared_from_this();
        auto executor = stream_.get_executor();
        shot_id_ = config_.screenshots->open([weak, executor](ScreenshotResult result) {
            // The answer arrives on the thread of a native command; the session lives on the server's.
            if (auto self = weak.lock()) {
                net::post(executor, [self, result = std::move(result)]() mutable { self->on_screenshot(std::move(result)); });
            }
        });
        try {
            config_.emit(kScreenshotRequestEvent, screenshot_request_payload(shot_id_, *query));
        } catch (...) {
            config_.screenshots->withdraw(shot_id_);
            return answer(error_answer(503, "The editor is not available"));
        }
        // The timer's handler keeps the session alive while it waits.
        shot_timer_.expires_after(config_.screenshot_timeout);
        shot_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->on_screenshot_timeout();
        });
    }

    void on_screenshot(ScreenshotResult result) {
        shot_timer_.cancel();
        shot_id_.clear();
        if (result) return answer(png_answer(std::move(*result)));
        answer(error_answer(500, result.error()));
    }

    void on_screenshot_timeout() {
        // False when the editor's answer has just been taken: it is already on its way here.
        if (!config_.screenshots->withdraw(shot_id_)) return;
        shot_id_.clear();
        answer(screenshot_timeout_answer());
    }

    void start_post() {
        const auto& request = parser_->get();
        // A declared length over the limit is refused before any of the body is asked for or read.
        if (auto length = parser_->content_length(); length && *length > kBodyLimit) {
            return answer(body_too_large_answer());
        }
        // Chunked bodies are counted chunk by chunk; a chunk that would cross the limit is refused unread.
        parser_->body_limit(kBodyLimit);
        if (!expects_continue(request) || parser_->is_done()) return read_body();
        interim_.emplace(http::status::continue_, request.version());
        http::async_write(stream_, *interim_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->close_now();
            self->read_body();
        });
    }

    void read_body() {
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->on_body(ec);
        });
    }

    void on_body(beast::error_code ec) {
        if (ec == http::error::body_limit) return answer(body_too_large_answer());
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == http::error::partial_message ||
            ec == net::error::eof || ec == net::error::connection_reset) {
            return close_now();
        }
        if (ec) return answer(error_answer(400, "Failed to read body: " + ec.message()));
        answer_guarded([this] {
            const auto& request = parser_->get();
            answer(answer_post({request.target().data(), request.target().size()}, request.body(), config_));
        });
    }

    // An exception from a route still gets an answer, and the connection and server go on.
    template <typename Step>
    void answer_guarded(Step step) {
        try {
            step();
            return;
        } catch (...) {
            log_current_failure(config_);
        }
        if (!response_sent_) answer(internal_error_answer());
    }

    void answer(HttpAnswer answer) {
        const auto& request = parser_->get();
        // A connection whose request body was left unread cannot carry another request.
        bool keep_alive = request.keep_alive() && parser_->is_done();
        response_.emplace(respond_json(std::move(answer), request.version(), keep_alive));
        response_sent_ = true;
        serializer_.emplace(*response_);
        stream_.expires_after(config_.read_timeout);
        auto on_written = [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
            if (ec) return self->close_now();
            if (keep_alive) return self->read_header();
            self->finish_gracefully();
        };
        if (request.method() == http::verb::head) http::async_write_header(stream_, *serializer_, on_written);
        else http::async_write(stream_, *serializer_, on_written);
    }

    // Closing with unread input makes the kernel reset the connection, which can destroy the answer
    // before the client reads it. So stop sending, and discard what the client still sends until it
    // closes or the timeout ends.
    void finish_gracefully() {
        beast::error_code ignored;
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        stream_.expires_after(config_.read_timeout);
        drain();
    }

    void drain() {
        stream_.async_read_some(net::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->close_now();
            self->drain();
        });
    }

    void close_now() {
        beast::error_code ignored;
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    const CompanionConfig& config_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::empty_body>> interim_;
    std::optional<Response> response_;
    bool response_sent_ = false;
    std::optional<http::response_serializer<http::string_body>> serializer_;
    std::array<char, 16 * 1024> discard_{};
    net::steady_timer shot_timer_;
    std::string shot_id_;
};

}  // namespace

void serve_connection(net::ip::tcp::socket socket, const CompanionConfig& config) {
    beast::error_code ignored;
    socket.set_option(net::ip::tcp::no_delay(true), ignored);
    std::make_shared<Session>(std::move(socket), config)->start();
}

}  // namespace korvo::companion
