#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::storage {

// What a top-level value turned out to be, as far as the header rules care.
enum class ValueKind {
    String,
    UnsignedInteger,  // digits only, fits in 64 bits
    NegativeInteger,  // a leading minus sign, no fraction or exponent (also "-0")
    Fractional,       // a fraction or an exponent
    OversizedInteger, // digits only, beyond 64 bits
    Boolean,
    Null,
    Array,
    Object,
};

struct TopLevelValue {
    ValueKind kind;
    std::string_view text;  // the unescaped string for ValueKind::String
};

// Classifies a number by its JSON token, so that every walker judges signs, fractions and
// exponents alike.
ValueKind classify_number_token(std::string_view token, bool fits_u64);

// The header rules, fed with the top-level fields of one document in document order by a JSON
// walker. The first broken rule wins, as a streaming reader would report it.
class HeaderRules {
public:
    // False once a rule is broken: the walker may stop.
    bool top_level(ValueKind kind);
    bool field(std::string_view key, TopLevelValue value);
    // Whether the value of `key` matters to the rules (a walker may leave other values unclassified).
    static bool looks_at(std::string_view key);
    // Records a syntax error reported by the walker (unless a rule was broken before it).
    void syntax_error(std::string message);

    // The verdict once the walk has ended: missing fields, then the schema version.
    Result<void> finish() const;

private:
    bool fail(std::string message);

    std::array<bool, 5> seen_{};
    std::string schema_version_;
    std::optional<std::string> failure_;
};

}  // namespace korvo::storage
