// The HTTP response parser on arbitrary bytes, as a hostile server could send them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "security/ssrf/http_response.hpp"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool is_trimmed(std::string_view text) {
    constexpr std::string_view kAsciiWhitespace = " \t\n\v\f\r";
    return text.empty() || (kAsciiWhitespace.find(text.front()) == std::string_view::npos &&
                            kAsciiWhitespace.find(text.back()) == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const auto response = korvo::ssrf::parse_http_response(raw);
    if (!response) return 0;
    // Interim blocks are never the answer, and the body is the untouched tail of the input.
    require(response->status != 100);
    require(response->body.size() < raw.size() && raw.ends_with(response->body));
    for (const auto& [name, value] : response->headers) {
        require(name.find(':') == std::string_view::npos);
        require(is_trimmed(name) && is_trimmed(value));
        for (const char c : name) require(c < 'A' || c > 'Z');
        require(response->header(name).has_value());
    }
    return 0;
}
