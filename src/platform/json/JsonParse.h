#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// How deeply a document read from outside may nest objects and arrays. Real
// answers, room messages, local files and atlases stay below ten levels; the
// library's writer, copies and comparisons recurse once per level, so a
// document nested thousands deep would overflow the stack there.
inline constexpr int MAX_JSON_DEPTH = 128;

// Parses JSON that comes from outside the program. None when the text is not
// JSON or nests deeper than `maxDepth` (a bare scalar has depth 0, `[]` and
// `{}` depth 1). Never throws for bad input.
std::optional<nlohmann::json> parseJson(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

// True when the value nests no deeper than `maxDepth`. Walks without
// recursion, so a value of any depth can be checked.
bool nestsWithin(const nlohmann::json& value, int maxDepth = MAX_JSON_DEPTH);

} // namespace platform
