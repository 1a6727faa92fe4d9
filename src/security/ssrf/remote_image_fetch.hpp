#pragma once

#include <string>
#include <string_view>

#include "common/app_error.hpp"
#include "security/ssrf/address_rules.hpp"
#include "security/ssrf/host_resolution.hpp"
#include "security/ssrf/pinned_transfer.hpp"

namespace korvo::ssrf {

// Redirects followed before the fetch gives up.
inline constexpr int kMaxRedirects = 3;

// Everything the guarded fetch depends on from outside. Only tests build a policy other than
// the strict one, to reach a local server with a test certificate and shorter limits.
struct FetchPolicy {
    HostResolver resolver;
    AddressRule is_restricted;
    TransferOptions transfer;
};

// Downloads the image at an https address and answers "data:{media type};base64,{data}". Every
// hop is checked again (URL, host name, all resolved addresses) and pinned to the address that
// passed; at most three redirects are followed; the body must be a real image within the limits.
Result<std::string> fetch_image_as_data_url(std::string_view url, const FetchPolicy& policy);

// The same with the system resolver, the full address rule, the system certificate store and
// 5 s to connect, 15 s in total per hop. Nothing can loosen it.
Result<std::string> fetch_remote_image(std::string_view url);

}  // namespace korvo::ssrf
