/*
 * Scans the text once with a depth counter instead of recursion, stopping at the first bracket
 * past the limit.
 */
#include "companion/json_nesting.hpp"

namespace korvo::companion {

bool nesting_exceeds(std::string_view json_text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : json_text) {
        if (in_string) {
            // The character after a backslash is skipped, so \" does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        switch (c) {
            case '"': in_string = true; break;
            case '[':
            case '{':
                if (++depth > limit) return true;
                break;
            case ']':
            case '}':
                // Without this check, "]][" would wrap the unsigned depth and count as too deep.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return false;
}

}  // namespace korvo::companion
