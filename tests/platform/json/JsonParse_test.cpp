/*
 * Checks that malformed or too deeply nested JSON text yields no value instead of an exception,
 * and that a value already in memory can be measured against the same limit. The nested() helper
 * supplies the depth cases, and the limit is probed from both sides, exactly at it and one level
 * past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonParse.h"

using nlohmann::json;
using platform::MAX_JSON_DEPTH;
using platform::nestsWithin;
using platform::parseJson;

namespace {

// `depth` containers, alternating arrays and objects, around one number.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += i % 2 ? "{\"k\":" : "[";
        // Closers go in at the front so they mirror the openers: depth 2 gives [{"k":1}].
        close.insert(0, i % 2 ? "}" : "]");
    }
    return open + "1" + close;
}

} // namespace

TEST(JsonParse, DocumentsUpToTheLimitAreReadDeeperOnesRefused) {
    struct Case {
        int depth;
        bool readable;
    };
    for (const Case c : {Case{1, true}, Case{MAX_JSON_DEPTH, true}, Case{MAX_JSON_DEPTH + 1, false},
                         Case{10'000, false}, Case{80'000, false}}) {
        const auto value = parseJson(nested(c.depth));
        EXPECT_EQ(value.has_value(), c.readable) << c.depth;
        if (value) {
            EXPECT_TRUE(nestsWithin(*value)) << c.depth;
        }
    }
    // The limit counts containers only, whatever their kind or their neighbours.
    EXPECT_TRUE(parseJson("[" + nested(MAX_JSON_DEPTH - 1) + ",{},[[]],\"[[[[\"]").has_value());
    // The outer array is a level too, so this is one past the limit, while the line above lands
    // exactly on it.
    EXPECT_FALSE(parseJson("[1,2," + nested(MAX_JSON_DEPTH) + "]").has_value());
    EXPECT_FALSE(parseJson(nested(3), 2).has_value());
    EXPECT_TRUE(parseJson(nested(3), 3).has_value());
}

TEST(JsonParse, TextThatIsNotJsonIsRefusedWithoutThrowing) {
    // Besides broken syntax, this covers a lone 0xff byte, which is not UTF-8, and complete values
    // with extra text after them.
    for (const char* text : {"", "{", "[1,]", "{\"a\":1", "nul", "\"\xff\"", "[1] x", "{\"a\":1}}"})
        EXPECT_FALSE(parseJson(text).has_value()) << text;
    EXPECT_EQ(parseJson("7"), json(7));
    EXPECT_EQ(parseJson(R"({"a":[1,{"b":null}]})"), json::parse(R"({"a":[1,{"b":null}]})"));
}

TEST(JsonParse, NestingOfHeldValuesIsMeasuredWithoutRecursion) {
    EXPECT_TRUE(nestsWithin(json(3), 0));
    // An empty container still counts as one level, a bare number as none.
    EXPECT_FALSE(nestsWithin(json::array(), 0));
    EXPECT_TRUE(nestsWithin(json::parse(nested(5)), 5));
    EXPECT_FALSE(nestsWithin(json::parse(nested(5)), 4));
    // The library parses without recursion, so values deeper than the limit can exist in memory.
    const json deep = json::parse(nested(80'000));
    EXPECT_FALSE(nestsWithin(deep));
    const json wide = json{{"a", json::array({1, 2, 3})}, {"b", json::parse(nested(MAX_JSON_DEPTH - 1))}};
    EXPECT_TRUE(nestsWithin(wide));
    EXPECT_FALSE(nestsWithin(json{{"a", json::parse(nested(MAX_JSON_DEPTH))}}));
}
