// Feeds arbitrary bytes to format detection and the SVG screening. Beyond crashes and sanitizer
// reports, it checks that detection never admits an SVG the screening refuses, and that the
// screening never passes text holding a script element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "assets/image_format.hpp"

namespace {

bool holds_script_element(std::span<const std::uint8_t> bytes) {
    std::string lowered(bytes.begin(), bytes.end());
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered.find("<script") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto screened = korvo::assets::validate_svg(bytes);
    if (screened && holds_script_element(bytes)) std::abort();

    const auto format = korvo::assets::detect_image_format(bytes);
    if (format && *format == korvo::assets::ImageFormat::Svg && !screened) std::abort();
    return 0;
}
