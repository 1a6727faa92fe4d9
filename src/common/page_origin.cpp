#include "common/page_origin.hpp"

namespace korvo {

bool is_in_origin(std::string_view address, std::string_view origin) {
    if (origin.empty() || !address.starts_with(origin)) return false;
    const std::string_view rest = address.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace korvo
