#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// The one way answers from the back end are turned into JSON: a text that is
// not JSON, or that nests deeper than MAX_DEPTH arrays and objects, reads as
// none. Never throws.
class AnswerJson {
public:
    static constexpr std::size_t MAX_DEPTH = 64;

    static std::optional<nlohmann::json> parse(std::string_view text);
    // The deepest nesting of arrays and objects outside strings (a quick scan;
    // the text need not be valid JSON).
    static std::size_t nestingDepth(std::string_view text, std::size_t stopAbove);
};
