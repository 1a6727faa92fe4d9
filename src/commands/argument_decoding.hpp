/*
 * Turns the JSON argument object of a call into typed C++ parameters, with a readable message in
 * place of a value when one does not fit. decode_argument looks the key up and decides what
 * absence or null means, then convert_argument checks the JSON kind and range. The set of
 * supported types is fixed at compile time, so a command with any other parameter type does not
 * build. Decoding consumes strings, so a key should be read once from a given object.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace korvo::commands {

std::string missing_argument_message(std::string_view command, std::string_view key);
std::string wrong_argument_type_message(std::string_view command, std::string_view key, std::string_view expected);
std::string arguments_not_object_message(std::string_view command);

// Lets decode_argument tell optional parameters from required ones at compile time; the
// specialization below matches std::optional of anything.
template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
constexpr std::string_view argument_type_name() {
    // The condition depends on T, so the static_assert at the end fires only for a type that none
    // of the branches names.
    if constexpr (std::is_same_v<T, std::string>) return "a string";
    else if constexpr (std::is_same_v<T, bool>) return "a boolean";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "an integer from 0 to 255";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "an unsigned 32-bit integer";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "an unsigned 64-bit integer";
    else static_assert(sizeof(T) == 0, "unsupported argument type");
}

// Converts one JSON value to the parameter type; nullopt when it does not fit. A string is moved
// out of the value: board texts are too large to copy.
template <typename T>
std::optional<T> convert_argument(nlohmann::json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        // The string left behind in the JSON value is moved-from, so its content must not be
        // relied on afterwards.
        if (value.is_string()) return std::move(value.get_ref<std::string&>());
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        // std::is_unsigned_v is true for bool as well, so bool has to be taken out before the
        // integer branch; otherwise numbers would be accepted as booleans.
        if (value.is_boolean()) return value.get<bool>();
        return std::nullopt;
    } else {
        static_assert(std::is_unsigned_v<T>, "unsupported argument type");
        std::uint64_t number = 0;
        // The JSON library keeps signed and unsigned integers apart, so a non-negative signed one
        // is accepted too. Negative numbers and floating-point ones such as 3.0 are refused.
        if (value.is_number_unsigned()) number = value.get<std::uint64_t>();
        else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) number = value.get<std::uint64_t>();
        else return std::nullopt;
        // Checked before the cast, which would wrap: for std::uint8_t, 255 passes, while 256 is
        // refused instead of becoming 0.
        if (number > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(number);
    }
}

// Reads `key` from the argument object. An optional parameter accepts an absent key or null.
template <typename T>
std::expected<T, std::string> decode_argument(nlohmann::json& args, std::string_view command,
                                              std::string_view key) {
    auto found = args.find(key);
    if constexpr (is_optional<T>::value) {
        using Inner = typename T::value_type;
        // Only an absent key or null gives an empty optional; a present value of the wrong type is
        // still an error.
        if (found == args.end() || found->is_null()) return T{};
        if (auto value = convert_argument<Inner>(*found)) return T{std::move(*value)};
        return std::unexpected(wrong_argument_type_message(command, key, argument_type_name<Inner>()));
    } else {
        if (found == args.end()) return std::unexpected(missing_argument_message(command, key));
        // Null gets no special treatment for a required parameter: it fails the conversion and is
        // reported as a wrong type, not as missing.
        if (auto value = convert_argument<T>(*found)) return std::move(*value);
        return std::unexpected(wrong_argument_type_message(command, key, argument_type_name<T>()));
    }
}

}  // namespace korvo::commands
