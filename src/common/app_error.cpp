/*
 * Builds the text that users of AppError see, a prefix for the kind followed by the message.
 */
#include "common/app_error.hpp"

#include <cstring>
#include <system_error>

namespace korvo {

std::string_view display_prefix(AppError::Kind kind) {
    switch (kind) {
        case AppError::Kind::Io: return "Filesystem I/O error: ";
        case AppError::Kind::Json: return "JSON serialization error: ";
        case AppError::Kind::Security: return "Security violation: ";
        case AppError::Kind::AssetValidation: return "Asset validation error: ";
        case AppError::Kind::Storage: return "Storage error: ";
        case AppError::Kind::Export: return "Export error: ";
        case AppError::Kind::Generic: return "Generic error: ";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new kind has no prefix.
    return "Generic error: ";
}

std::string AppError::display() const {
    std::string text(display_prefix(kind_));
    text += message_;
    return text;
}

// On Linux, error 2 displays as "Filesystem I/O error: No such file or directory (os error 2)".
AppError AppError::from_errno(int error_number) {
    return io(std::generic_category().message(error_number) + " (os error " + std::to_string(error_number) + ")");
}

}  // namespace korvo
