#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace korvo {

// The one error type every native command returns. The editor receives it as its display text.
class AppError {
public:
    enum class Kind { Io, Json, Security, AssetValidation, Storage, Export, Generic };

    static AppError io(std::string system_text) { return {Kind::Io, std::move(system_text)}; }
    static AppError json(std::string parser_text) { return {Kind::Json, std::move(parser_text)}; }
    static AppError security(std::string message) { return {Kind::Security, std::move(message)}; }
    static AppError asset_validation(std::string message) { return {Kind::AssetValidation, std::move(message)}; }
    static AppError storage(std::string message) { return {Kind::Storage, std::move(message)}; }
    static AppError export_error(std::string message) { return {Kind::Export, std::move(message)}; }
    static AppError generic(std::string message) { return {Kind::Generic, std::move(message)}; }
    // An I/O failure described by errno, as the operating system words it.
    static AppError from_errno(int error_number);

    AppError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    // Prefix of the variant followed by the carried text, e.g. "Storage error: Invalid target path".
    std::string display() const;

    bool operator==(const AppError&) const = default;

private:
    Kind kind_;
    std::string message_;
};

std::string_view display_prefix(AppError::Kind kind);

template <typename T>
using Result = std::expected<T, AppError>;

}  // namespace korvo
