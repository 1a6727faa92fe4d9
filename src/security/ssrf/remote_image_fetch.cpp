/*
 * Turns an https image address into a base64 data URL, one hop per turn of a loop. The address is
 * parsed, its host resolved under the policy, the response fetched from the pinned result and then
 * parsed; each step feeds the next, so the order is fixed. A redirect stores a new address in
 * `current` and restarts the sequence, while a 2xx body goes on to the image checks. The first
 * step that fails ends the fetch with its error.
 */
#include "security/ssrf/remote_image_fetch.hpp"

#include <cstdint>
#include <span>

#include "assets/image_format.hpp"
#include "common/base64.hpp"
#include "security/ssrf/http_response.hpp"
#include "security/ssrf/target_url.hpp"

namespace korvo::ssrf {
namespace {

AppError fetch_error(std::string message) { return AppError::asset_validation(std::move(message)); }

Result<std::string> image_data_url(std::string_view body) {
    if (body.empty()) return std::unexpected(fetch_error("Empty response from image URL"));
    if (body.size() > kMaxImageBodyBytes) {
        return std::unexpected(fetch_error("Image exceeds maximum allowed size (10 MB)"));
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    // The signature decides what the bytes are; the server's content-type is not trusted.
    const auto format = assets::detect_image_format(bytes);
    if (!format) return std::unexpected(format.error());
    // The dimensions are dropped; what counts is that reading them succeeds, so a recognised
    // signature alone is not enough.
    if (const auto dimensions = assets::inspect_dimensions(*format, bytes); !dimensions) {
        return std::unexpected(dimensions.error());
    }
    return "data:" + std::string(assets::format_info(*format).media_type) + ";base64," + encode_base64(bytes);
}

}  // namespace

Result<std::string> fetch_image_as_data_url(std::string_view url, const FetchPolicy& policy) {
    if (!url.starts_with("https://")) {
        return std::unexpected(
            fetch_error("Only HTTPS URLs are permitted (insecure or non-HTTPS schemes are restricted)"));
    }
    std::string current(url);
    // `redirects` counts those already followed. With a limit of 3, the responses seen at 0, 1 and
    // 2 may redirect; a redirect at 3 is an error, so at most four requests are made.
    for (int redirects = 0;; ++redirects) {
        const auto target = parse_and_validate_url(current);
        if (!target) return std::unexpected(target.error());
        const auto pinned = resolve_and_validate_host(target->host, target->port, policy.resolver, policy.is_restricted);
        if (!pinned) return std::unexpected(pinned.error());
        const auto raw = fetch_pinned(current, *target, *pinned, policy.transfer);
        if (!raw) return std::unexpected(raw.error());
        const auto response = parse_http_response(*raw);
        if (!response) return std::unexpected(response.error());

        if (response->status >= 300 && response->status <= 399) {
            if (redirects == kMaxRedirects) return std::unexpected(fetch_error("Too many redirects (max 3 allowed)"));
            const auto location = response->header("location");
            if (!location) return std::unexpected(fetch_error("Redirect response missing Location header"));
            // A relative Location is resolved against the hop that sent it, not the first address.
            // `target` owns its strings, so overwriting `current` leaves it intact.
            current = resolve_redirect_url(*target, *location);
            if (!current.starts_with("https://")) {
                return std::unexpected(fetch_error("Redirect to insecure or non-HTTPS scheme is restricted"));
            }
            continue;
        }
        if (response->status < 200 || response->status > 299) {
            return std::unexpected(
                fetch_error("HTTP request failed with status code " + std::to_string(response->status)));
        }
        return image_data_url(response->body);
    }
}

Result<std::string> fetch_remote_image(std::string_view url) {
    return fetch_image_as_data_url(url, FetchPolicy{.resolver = system_resolver(),
                                                    .is_restricted = is_private_or_restricted_ip,
                                                    .transfer = TransferOptions{}});
}

}  // namespace korvo::ssrf
