#include "companion/agent_payload.hpp"

namespace korvo::companion {

namespace {

bool has_string_action(const nlohmann::json& value) {
    if (!value.is_object()) return false;
    auto action = value.find("action");
    return action != value.end() && action->is_string();
}

}  // namespace

std::expected<std::size_t, std::string> validate_agent_payload(const nlohmann::json& payload) {
    if (payload.is_object()) {
        auto commands = payload.find("commands");
        // A "commands" member that is not an array does not make a batch; the object is judged as one command.
        if (commands != payload.end() && commands->is_array()) {
            if (commands->empty()) return std::unexpected("commands array cannot be empty");
            for (std::size_t index = 0; index < commands->size(); ++index) {
                if (!has_string_action((*commands)[index])) {
                    return std::unexpected("commands[" + std::to_string(index) + "] is missing string field 'action'");
                }
            }
            return commands->size();
        }
    }
    if (has_string_action(payload)) return 1;
    return std::unexpected("Payload must include 'action' string or 'commands' array");
}

}  // namespace korvo::companion
