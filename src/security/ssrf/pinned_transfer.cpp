/*
 * Downloads one URL with libcurl over a connection tied to an address that was chosen beforehand.
 * A state object on the stack is shared with the callbacks: they collect headers and body, enforce
 * the size limit and refuse sockets to another endpoint. A callback can stop the transfer just by
 * its return value, so it leaves the reason in the state, and after the transfer those reasons are
 * read before libcurl's own result. On success the headers and body are joined into one raw
 * response.
 */
#include "security/ssrf/pinned_transfer.hpp"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "security/ssrf/text_scan.hpp"

namespace korvo::ssrf {
namespace {

constexpr const char* kUserAgent = "Korvo";

// Lives for one transfer. The callbacks receive it as a bare pointer, so it must stay in place
// until curl_easy_perform returns.
struct TransferState {
    CURL* handle = nullptr;
    IpAddress pinned;
    std::uint16_t port = 0;
    std::string header_block;
    std::string body;
    // Set at the blank line that closes a block with status 200 or above; header lines after that
    // are ignored.
    bool final_headers_complete = false;
    bool oversized = false;
    bool connected_elsewhere = false;
    std::optional<std::string> read_failure;

    // Counts bytes kept from the server against the raw limit; false once the limit is passed.
    bool admit(std::size_t count) {
        // Tested before the bytes are stored, so the two buffers together never exceed the limit.
        // The limit is 10,551,297 bytes: with 10,551,290 held, 7 more are admitted and 8 are
        // refused.
        if (header_block.size() + body.size() + count > kMaxRawResponseBytes) {
            oversized = true;
            return false;
        }
        return true;
    }

    // Catches the allocation failure here because an exception must not pass through libcurl's C
    // code; the message is kept for the caller.
    bool append(std::string& target, const char* data, std::size_t count) {
        try {
            target.append(data, count);
            return true;
        } catch (const std::bad_alloc& error) {
            read_failure = error.what();
            return false;
        }
    }
};

// libcurl delivers one complete header line per call. Returning a number other than the length
// received makes it abort the transfer, which is what the 0 below does.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t length = size * count;
    // Lines after the final header block are trailers of a chunked body; they belong to neither part.
    if (state.final_headers_complete) return length;
    if (!state.admit(length) || !state.append(state.header_block, data, length)) return 0;
    const std::string_view line(data, length);
    // A blank line closes a block, but perhaps not the last one. After an interim status such as
    // 100 the flag stays false, so the next block is collected too.
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(state.handle, CURLINFO_RESPONSE_CODE, &status);
        state.final_headers_complete = status >= 200;
    }
    return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t length = size * count;
    // A declared length above the limit is refused by the client; a chunked body is only stopped here.
    if (!state.admit(length) || !state.append(state.body, data, length)) return 0;
    return length;
}

// The address family, port and address bytes must all agree. The port arrives in network byte
// order and is converted before the comparison, while the address bytes are in network order on
// both sides.
bool is_pinned_endpoint(const TransferState& state, const curl_sockaddr& endpoint) {
    if (const auto* v4 = std::get_if<Ipv4Address>(&state.pinned)) {
        if (endpoint.family != AF_INET) return false;
        const auto& socket_address = reinterpret_cast<const sockaddr_in&>(endpoint.addr);
        return ntohs(socket_address.sin_port) == state.port &&
               std::memcmp(&socket_address.sin_addr, v4->data(), v4->size()) == 0;
    }
    const auto& v6 = std::get<Ipv6Address>(state.pinned);
    if (endpoint.family != AF_INET6) return false;
    const auto& socket_address = reinterpret_cast<const sockaddr_in6&>(endpoint.addr);
    return ntohs(socket_address.sin6_port) == state.port && std::memcmp(&socket_address.sin6_addr, v6.data(), v6.size()) == 0;
}

// The resolve entry already points the client at the pinned address; checking each socket as it
// opens also holds when the client reads the URL's host differently from the URL check.
curl_socket_t open_pinned_socket(void* user, curlsocktype purpose, curl_sockaddr* endpoint) {
    auto& state = *static_cast<TransferState*>(user);
    // Refusing here means no socket is created, so nothing is sent to the other endpoint. The flag
    // lets the caller tell this apart from an ordinary connection failure.
    if (purpose != CURLSOCKTYPE_IPCXN || !is_pinned_endpoint(state, *endpoint)) {
        state.connected_elsewhere = true;
        return CURL_SOCKET_BAD;
    }
    // SOCK_CLOEXEC keeps the descriptor from being inherited by a program this process starts.
    return socket(endpoint->family, endpoint->socktype | SOCK_CLOEXEC, endpoint->protocol);
}

// The static local runs the global initialisation once, even when several threads arrive together.
// A failure is remembered and not retried.
bool client_library_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

AppError download_error(std::string_view message) {
    return AppError::asset_validation("Failed to download image: " + std::string(message));
}

}  // namespace

Result<std::string> fetch_pinned(const std::string& url, const ParsedTargetUrl& target, const IpAddress& pinned,
                                 const TransferOptions& options) {
    // A new handle holds no earlier connection, so a transfer has to open a socket and thereby
    // pass open_pinned_socket.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(client_library_ready() ? curl_easy_init() : nullptr,
                                                                     curl_easy_cleanup);
    if (!handle) {
        return std::unexpected(
            AppError::asset_validation("Failed to spawn image fetcher: the HTTP client could not be initialised"));
    }
    CURL* curl = handle.get();
    TransferState state{.handle = curl, .pinned = pinned, .port = target.port};
    char error_text[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> resolve_entries(nullptr, curl_slist_free_all);
    // A literal host needs no name lookup and so no entry. For a name the entry reads
    // "host:443:address" and answers libcurl's lookup without DNS, while the URL keeps the name
    // for the certificate check and the Host header.
    if (!parse_ip_literal(target.host)) {
        const std::string entry = target.host + ":" + std::to_string(target.port) + ":" + ip_to_text(pinned);
        resolve_entries.reset(curl_slist_append(nullptr, entry.c_str()));
        if (!resolve_entries) {
            return std::unexpected(AppError::asset_validation("Failed to spawn image fetcher: out of memory"));
        }
    }

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect would lead to a host whose address has not been checked, so a 3xx response is
    // returned to the caller as it is.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // an empty proxy also ignores the *_proxy variables
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name in the URL, not the pinned
    // address.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the other threads of
    // the process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Makes curl_easy_perform fail for statuses of 400 and above, so an error page is not returned
    // as an image.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxImageBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // The buffer has to exist until the transfer is over, because libcurl writes to it while
    // running.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_pinned_socket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &state);
    // libcurl does not copy the list, so resolve_entries must be kept until the transfer is done.
    if (resolve_entries) curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve_entries.get());
    const std::string trusted_ca = options.trusted_ca ? options.trusted_ca->string() : std::string();
    if (options.trusted_ca) curl_easy_setopt(curl, CURLOPT_CAINFO, trusted_ca.c_str());

    const CURLcode outcome = curl_easy_perform(curl);
    // These reasons come before the result code, because an abort by a callback reaches libcurl as
    // a general write or connection error that would hide the cause.
    if (state.oversized) return std::unexpected(AppError::asset_validation("Oversized response exceeds 10 MB limit"));
    if (state.read_failure) {
        return std::unexpected(AppError::asset_validation("Failed to read image stream: " + *state.read_failure));
    }
    if (state.connected_elsewhere) {
        return std::unexpected(download_error("the connection was not made to the validated address"));
    }
    if (outcome != CURLE_OK) {
        const std::string_view detail = trim_unicode_whitespace(error_text);
        // libcurl may leave the buffer empty, in which case the fixed text for the code is used.
        return std::unexpected(download_error(detail.empty() ? curl_easy_strerror(outcome) : detail));
    }
    state.header_block += state.body;
    // A member is not moved implicitly on return; without std::move up to 10 MB would be copied.
    return std::move(state.header_block);
}

}  // namespace korvo::ssrf
