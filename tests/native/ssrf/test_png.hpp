#pragma once

#include <cstdint>
#include <string>

namespace korvo::ssrf::testing {

// A real RGBA PNG of the given size, encoded with libspng.
std::string encode_test_png(std::uint32_t width, std::uint32_t height);

}  // namespace korvo::ssrf::testing
