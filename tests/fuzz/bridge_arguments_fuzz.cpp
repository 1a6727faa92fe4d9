// Feeds arbitrary text as the argument object of every command in the command table, the way the
// bridge decodes a call from the page. Nothing runs: only the decoding. Beyond crashes, sanitizer
// reports and exceptions (which would end the application), it checks that a call is only ever
// bound when its arguments are a JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/command_table.hpp"
#include "commands/dispatch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<korvo::commands::Command> table = korvo::commands::make_command_table({});
    const std::string_view arguments(reinterpret_cast<const char*>(data), size);
    const auto parsed = nlohmann::json::parse(arguments, nullptr, false);
    for (const auto& command : table) {
        const auto bound = korvo::commands::bind_call(command, {std::string(arguments)});
        if (bound && !arguments.empty() && !parsed.is_object()) std::abort();
    }
    return 0;
}
