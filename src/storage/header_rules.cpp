/*
 * Judges one document's header while a JSON walker passes over it: top_level and field test what
 * they are given against a table of required fields, and finish turns the gathered state into the
 * verdict. The first failure message is kept and makes later field calls return false at once.
 * Missing fields and the schema version wait for finish, because a field may still turn up until
 * the walk ends.
 */
#include "storage/header_rules.hpp"

#include <algorithm>

#include "storage/board_header.hpp"

namespace korvo::storage {
namespace {

// A field's position in the table below is also its index in seen_, so both need the same size.
struct HeaderField {
    std::string_view key;
    bool is_string;  // otherwise an unsigned 64-bit integer
};

// In the order a missing field is reported.
constexpr std::array<HeaderField, 5> kHeaderFields{{
    {"schemaVersion", true},
    {"id", true},
    {"title", true},
    {"createdAt", false},
    {"updatedAt", false},
}};

std::string_view describe(ValueKind kind) {
    switch (kind) {
        case ValueKind::String: return "a string";
        case ValueKind::UnsignedInteger: return "an unsigned integer";
        case ValueKind::NegativeInteger: return "a negative integer";
        case ValueKind::Fractional: return "a number with a fraction or exponent";
        case ValueKind::OversizedInteger: return "an integer beyond 64 bits";
        case ValueKind::Boolean: return "a boolean";
        case ValueKind::Null: return "null";
        case ValueKind::Array: return "an array";
        case ValueKind::Object: return "an object";
    }
    return "a value";
}

std::string quoted(std::string_view key) {
    std::string text("`");
    text += key;
    text += '`';
    return text;
}

}  // namespace

// The order of the tests decides: "-1.5" is Fractional although it starts with a minus sign, and
// fits_u64 counts only for plain digits, so 18446744073709551616 with false is OversizedInteger.
ValueKind classify_number_token(std::string_view token, bool fits_u64) {
    if (token.find_first_of(".eE") != std::string_view::npos) return ValueKind::Fractional;
    if (token.starts_with('-')) return ValueKind::NegativeInteger;
    return fits_u64 ? ValueKind::UnsignedInteger : ValueKind::OversizedInteger;
}

// Returns false in every case, so that a rule can report and stop the walker in one statement.
bool HeaderRules::fail(std::string message) {
    if (!failure_) failure_ = std::move(message);
    return false;
}

bool HeaderRules::top_level(ValueKind kind) {
    if (kind == ValueKind::Object) return !failure_;
    return fail("expected a JSON object at the top level, found " + std::string(describe(kind)));
}

bool HeaderRules::looks_at(std::string_view key) {
    return std::ranges::find(kHeaderFields, key, &HeaderField::key) != kHeaderFields.end();
}

bool HeaderRules::field(std::string_view key, TopLevelValue value) {
    if (failure_) return false;
    auto found = std::ranges::find(kHeaderFields, key, &HeaderField::key);
    if (found == kHeaderFields.end()) return true;
    auto index = static_cast<std::size_t>(found - kHeaderFields.begin());
    // Tested before the type, so a second `id` holding a number is reported as a duplicate.
    if (seen_[index]) return fail("duplicate field " + quoted(key));
    seen_[index] = true;
    ValueKind expected = found->is_string ? ValueKind::String : ValueKind::UnsignedInteger;
    if (value.kind != expected) {
        return fail("invalid type for " + quoted(key) + ": expected " +
                    (found->is_string ? "a string" : "an unsigned 64-bit integer") + ", found " +
                    std::string(describe(value.kind)));
    }
    // Index 0 is schemaVersion, which must therefore stay first in the table. The text is copied
    // because value.text is only a view.
    if (index == 0) schema_version_ = value.text;
    return true;
}

void HeaderRules::syntax_error(std::string message) { fail(std::move(message)); }

Result<void> HeaderRules::finish() const {
    auto invalid = [](std::string_view reason) {
        return std::unexpected(AppError::storage("Board schema validation failed: " + std::string(reason)));
    };
    if (failure_) return invalid(*failure_);
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        if (!seen_[i]) return invalid("missing field " + quoted(kHeaderFields[i].key));
    }
    // Reached only with every field present: a document holding nothing but a wrong schemaVersion
    // is reported as missing `id`.
    if (schema_version_ != kSchemaVersion) {
        return std::unexpected(AppError::storage("Unsupported schema version: '" + schema_version_ +
                                                 "' (expected '" + std::string(kSchemaVersion) + "')"));
    }
    return {};
}

}  // namespace korvo::storage
