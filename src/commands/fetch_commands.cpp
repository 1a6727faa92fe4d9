#include "commands/fetch_commands.hpp"

#include "security/ssrf/remote_image_fetch.hpp"

namespace korvo::commands {

Command fetch_remote_image_command() {
    return make_command<std::string>(
        "fetch_remote_image", Mode::Async, {"url"}, {AppError::Kind::AssetValidation, "Async fetch task failed: "},
        [](AppHandle&, const std::string& url) -> Reply {
            // Always the strict guard: system resolver, full address rule, system certificates.
            auto data_url = ssrf::fetch_remote_image(url);
            if (!data_url) return std::unexpected(std::move(data_url.error()));
            return Json(std::move(*data_url));
        });
}

}  // namespace korvo::commands
