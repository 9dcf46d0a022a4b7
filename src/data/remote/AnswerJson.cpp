/*
 * Applies this class's nesting limit to the shared platform parser.
 */
#include "data/remote/AnswerJson.h"

#include "platform/json/JsonParse.h"

std::optional<nlohmann::json> AnswerJson::parse(std::string_view text) {
    return platform::parseJson(text, MAX_DEPTH);
}
