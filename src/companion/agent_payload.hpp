#pragma once

#include <cstddef>
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace korvo::companion {

// Number of agent commands in a payload: the length of a non-empty "commands" array whose elements
// all carry a string "action", or 1 for an object with a string "action" of its own.
// The error is the message sent back to the agent.
std::expected<std::size_t, std::string> validate_agent_payload(const nlohmann::json& payload);

}  // namespace korvo::companion
