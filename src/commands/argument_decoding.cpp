/*
 * Builds the three error texts for call arguments that cannot be decoded; each names the command,
 * and the two about a single argument also quote its key in backticks.
 */
#include "commands/argument_decoding.hpp"

namespace korvo::commands {

std::string missing_argument_message(std::string_view command, std::string_view key) {
    return "Command " + std::string(command) + " is missing the argument `" + std::string(key) + "`";
}

std::string wrong_argument_type_message(std::string_view command, std::string_view key, std::string_view expected) {
    return "Command " + std::string(command) + " received an invalid argument `" + std::string(key) + "`: expected " +
           std::string(expected);
}

std::string arguments_not_object_message(std::string_view command) {
    return "Command " + std::string(command) + " expects its arguments as a JSON object";
}

}  // namespace korvo::commands
