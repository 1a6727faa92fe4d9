#include "storage/board_header.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include <simdjson.h>

#include "storage/header_rules.hpp"
#include "storage/header_walkers.hpp"

namespace korvo::storage {
namespace {

namespace ondemand = simdjson::ondemand;

static_assert(kHeaderCheckPadding >= simdjson::SIMDJSON_PADDING);

std::optional<TopLevelValue> read_value(ondemand::value value) {
    ondemand::json_type type;
    if (value.type().get(type)) return std::nullopt;
    switch (type) {
        case ondemand::json_type::object: return TopLevelValue{ValueKind::Object, {}};
        case ondemand::json_type::array: return TopLevelValue{ValueKind::Array, {}};
        case ondemand::json_type::boolean: return TopLevelValue{ValueKind::Boolean, {}};
        case ondemand::json_type::null: return TopLevelValue{ValueKind::Null, {}};
        case ondemand::json_type::string: {
            std::string_view text;
            if (value.get_string().get(text)) return std::nullopt;
            return TopLevelValue{ValueKind::String, text};
        }
        case ondemand::json_type::number: {
            // The token, not the parsed number: simdjson reads "-0" as the integer 0.
            std::string_view token = value.raw_json_token();
            std::uint64_t number = 0;
            bool fits = !value.get_uint64().get(number);
            return TopLevelValue{classify_number_token(token, fits), {}};
        }
    }
    return std::nullopt;
}

struct Parsers {
    simdjson::dom::parser validator;
    ondemand::parser walker;
};

// The walker is used (and allocates) only for the rare text the validator's tree cannot judge.
// Parsers keep their buffers from one check to the next: allocating them afresh costs more than
// the parse itself (most of a fresh check of a large text is the system zeroing new pages for
// buffers several times the size of the text). Buffers grown past kRetainedCapacity are kept
// only while checks keep coming, so that one huge board does not pin that much memory for the
// rest of the session: kLargeBufferIdle after the last check that needed them they are freed.
constexpr std::size_t kRetainedCapacity = 64 * 1024 * 1024;
constexpr auto kLargeBufferIdle = std::chrono::seconds(20);

class SharedParsers {
public:
    template <typename Check>
    std::optional<Result<void>> run(std::size_t text_size, Check check) {
        std::lock_guard lock(mutex_);
        auto verdict = check(parsers_);
        if (text_size > kRetainedCapacity) {
            holds_large_ = true;
            last_large_use_ = std::chrono::steady_clock::now();
            if (!trimmer_.joinable()) trimmer_ = std::jthread([this](std::stop_token stop) { trim_when_idle(stop); });
            changed_.notify_all();
        }
        return verdict;
    }

private:
    void trim_when_idle(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        while (!stop.stop_requested()) {
            if (!changed_.wait(lock, stop, [this] { return holds_large_; })) return;
            const auto deadline = last_large_use_ + kLargeBufferIdle;
            // True when a later check moved the deadline; false on time-out or stop.
            if (changed_.wait_until(lock, stop, deadline,
                                    [&] { return last_large_use_ + kLargeBufferIdle != deadline; })) {
                continue;
            }
            if (stop.stop_requested()) return;
            parsers_ = Parsers();
            holds_large_ = false;
        }
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    Parsers parsers_;
    bool holds_large_ = false;
    std::chrono::steady_clock::time_point last_large_use_;
    // Last, so that it is stopped and joined before the members it uses go.
    std::jthread trimmer_;
};

SharedParsers& shared_parsers() {
    static SharedParsers parsers;
    return parsers;
}

// Walks the top-level fields of a text that simdjson has already validated.
std::optional<Result<void>> walk_top_level(ondemand::parser& parser, simdjson::padded_string_view padded) {
    ondemand::document document;
    if (parser.iterate(padded).get(document)) return std::nullopt;
    ondemand::json_type type;
    if (document.type().get(type)) return std::nullopt;
    // Anything but an object is left to the exact walker, which names the kind of value found.
    if (type != ondemand::json_type::object) return std::nullopt;
    HeaderRules rules;
    ondemand::object object;
    if (document.get_object().get(object)) return std::nullopt;
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return std::nullopt;
        auto value = read_value(field.value());
        if (!value) return std::nullopt;
        if (!rules.field(key, *value)) break;
    }
    return rules.finish();
}

// The kind of a value in the validated tree, or nullopt for an integer zero: the tree keeps no
// token, and "-0" (a negative integer to the rules) reads back as the same zero as "0". Every
// other number is exact here: integers beyond 64 bits fail the parse, and only a fraction or an
// exponent makes a double.
std::optional<ValueKind> tree_kind(simdjson::dom::element value) {
    switch (value.type()) {
        case simdjson::dom::element_type::OBJECT: return ValueKind::Object;
        case simdjson::dom::element_type::ARRAY: return ValueKind::Array;
        case simdjson::dom::element_type::STRING: return ValueKind::String;
        case simdjson::dom::element_type::UINT64: return ValueKind::UnsignedInteger;
        case simdjson::dom::element_type::DOUBLE: return ValueKind::Fractional;
        case simdjson::dom::element_type::BOOL: return ValueKind::Boolean;
        case simdjson::dom::element_type::NULL_VALUE: return ValueKind::Null;
        case simdjson::dom::element_type::INT64: {
            std::int64_t number = value.get_int64().value_unsafe();
            if (number == 0) return std::nullopt;
            return number < 0 ? ValueKind::NegativeInteger : ValueKind::UnsignedInteger;
        }
    }
    return std::nullopt;
}

// Validates the text and judges the header from the tree the validation built, so that the text
// is indexed once. Only a header field holding an integer zero sends the judgement to the
// on-demand walk, which reads the number's token.
std::optional<Result<void>> check_with(Parsers& parsers, simdjson::padded_string_view padded) {
    simdjson::dom::element root;
    if (parsers.validator.parse(padded).get(root)) return std::nullopt;
    simdjson::dom::object object;
    // Anything but an object is left to the exact walker, which names the kind of value found.
    if (root.get_object().get(object)) return std::nullopt;
    HeaderRules rules;
    for (auto [key, value] : object) {
        auto kind = tree_kind(value);
        if (!kind) {
            if (HeaderRules::looks_at(key)) return walk_top_level(parsers.walker, padded);
            continue;
        }
        std::string_view text;
        if (*kind == ValueKind::String) text = value.get_string().value_unsafe();
        if (!rules.field(key, TopLevelValue{*kind, text})) break;
    }
    return rules.finish();
}

}  // namespace

std::optional<Result<void>> check_header_fast(std::string_view text, std::size_t capacity) {
    simdjson::padded_string_view padded(text, capacity);
    return shared_parsers().run(text.size(), [&](Parsers& parsers) { return check_with(parsers, padded); });
}

Result<void> check_board_header(const std::string& text) {
    std::optional<Result<void>> verdict;
    if (text.capacity() - text.size() >= kHeaderCheckPadding) {
        verdict = check_header_fast(text, text.capacity());
    } else {
        simdjson::padded_string copy(text);
        verdict = check_header_fast(copy, copy.size() + simdjson::SIMDJSON_PADDING);
    }
    if (verdict) return *std::move(verdict);
    return check_header_exact(text);
}

}  // namespace korvo::storage
