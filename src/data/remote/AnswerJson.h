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
    static constexpr int MAX_DEPTH = 64;

    static std::optional<nlohmann::json> parse(std::string_view text);
};
