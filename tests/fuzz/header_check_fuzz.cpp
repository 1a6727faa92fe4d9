// Board header check: never crashes, and the fast path and the exact reader agree on every text
// the fast path can judge (they must accept and refuse the same boards).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/board_header.hpp"
#include "storage/header_walkers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const auto whole = korvo::storage::check_board_header(text);
    const auto exact = korvo::storage::check_header_exact(text);
    text.reserve(text.size() + korvo::storage::kHeaderCheckPadding);
    if (const auto fast = korvo::storage::check_header_fast(text, text.capacity())) {
        if (fast->has_value() != exact.has_value()) std::abort();
    }
    if (whole.has_value() != exact.has_value()) std::abort();
    return 0;
}
