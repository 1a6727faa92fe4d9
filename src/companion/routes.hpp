#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "companion/companion_server.hpp"

namespace korvo::companion {

// Largest request body the server reads; one byte more is refused before it is read.
inline constexpr std::size_t kBodyLimit = 5'242'880;

// Status code and body of one answer; the headers are the same on every answer but the content
// type, which is JSON for everything except pictures.
struct HttpAnswer {
    unsigned status;
    std::string body;
    std::string_view content_type = "application/json";
};

// {"error":message,"ok":false}
HttpAnswer error_answer(unsigned status, std::string_view message);
HttpAnswer body_too_large_answer();
HttpAnswer options_answer();
HttpAnswer method_not_allowed_answer();

// For a failure nobody foresaw; the server answers it and goes on serving.
HttpAnswer internal_error_answer();

// Answers a GET by its raw target (query string included).
HttpAnswer answer_get(std::string_view target, const CompanionConfig& config);

// Answers a POST whose body was read within the limit: checks the text, parses it, relays it to the editor.
HttpAnswer answer_post(std::string_view target, std::string_view body, const CompanionConfig& config);

}  // namespace korvo::companion
