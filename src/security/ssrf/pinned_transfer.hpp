#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "common/app_error.hpp"
#include "security/ssrf/address_rules.hpp"
#include "security/ssrf/target_url.hpp"

namespace korvo::ssrf {

// Largest body accepted from a remote image server.
inline constexpr std::size_t kMaxImageBodyBytes = 10 * 1024 * 1024;
// Largest raw output (header block and body) kept from one hop; one byte more aborts the transfer.
inline constexpr std::size_t kMaxRawResponseBytes = kMaxImageBodyBytes + 65537;

struct TransferOptions {
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds total_timeout{15000};
    // Certificate authorities to trust instead of the system store.
    std::optional<std::filesystem::path> trusted_ca;
};

// One HTTPS GET of `url` over HTTP/1.1, connected only to `pinned` at the target's port while the
// request and TLS still name the host. No redirects are followed and no proxy is used. Statuses of
// 400 and above fail. Answers the raw header block (interim blocks included) followed by the body
// with its transfer coding removed.
Result<std::string> fetch_pinned(const std::string& url, const ParsedTargetUrl& target, const IpAddress& pinned,
                                 const TransferOptions& options);

}  // namespace korvo::ssrf
