#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/header_rules.hpp"
#include "storage/header_walkers.hpp"

namespace korvo::storage {
namespace {

using nlohmann::json;

// Feeds the top-level fields to the header rules and skips everything deeper.
class HeaderSax {
public:
    explicit HeaderSax(HeaderRules& rules) : rules_(rules) {}

    bool null() { return value(ValueKind::Null); }
    bool boolean(bool) { return value(ValueKind::Boolean); }
    bool number_integer(json::number_integer_t) { return value(ValueKind::NegativeInteger); }
    bool number_unsigned(json::number_unsigned_t) { return value(ValueKind::UnsignedInteger); }
    bool number_float(json::number_float_t, const json::string_t& token) {
        return value(classify_number_token(token, false));
    }
    bool string(json::string_t& text) { return value(ValueKind::String, text); }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(ValueKind::Object); }
    bool start_array(std::size_t) { return open(ValueKind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& name) {
        if (depth_ == 1) key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep position and reason.
        std::string_view text = error.what();
        if (auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string_view::npos) {
            text.remove_prefix(end + 2);
        }
        rules_.syntax_error(std::string(text));
        return false;
    }

private:
    bool value(ValueKind kind, std::string_view text = {}) {
        if (depth_ == 0) return rules_.top_level(kind);
        if (depth_ == 1) return rules_.field(key_, {kind, text});
        return true;
    }
    bool open(ValueKind kind) {
        bool keep_going = value(kind);
        ++depth_;
        return keep_going;
    }
    bool close() {
        --depth_;
        return true;
    }

    HeaderRules& rules_;
    std::size_t depth_ = 0;
    std::string key_;
};

}  // namespace

Result<void> check_header_exact(std::string_view text) {
    HeaderRules rules;
    if (text.starts_with("\xEF\xBB\xBF")) {
        // JSON texts exchanged between programs carry no byte order mark, and the editor's own
        // JSON reader refuses one.
        rules.syntax_error("parse error at line 1, column 1: byte order mark before the JSON value");
        return rules.finish();
    }
    HeaderSax sax(rules);
    bool accepted = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, false);
    // The library reads a NUL byte as the end of input, so a NUL after a complete value would
    // otherwise pass as the end of the text.
    if (accepted && std::memchr(text.data(), '\0', text.size()) != nullptr) {
        rules.syntax_error("syntax error: NUL byte after the JSON value");
    }
    return rules.finish();
}

}  // namespace korvo::storage
