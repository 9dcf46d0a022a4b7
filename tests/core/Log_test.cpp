/*
 * Checks how log text is filled from its values and what the log calls hand to a sink that
 * collects lines in a vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Log.h"

TEST(Log, FillsPlaceholdersInOrderAndAppendsTheRest) {
    struct Case { std::string text; std::vector<std::string> values; std::string expected; };
    const Case cases[] = {
        {"a $$ b", {"7", "8"}, "a 7 b, 8"},
        {"no marks", {"1"}, "no marks, 1"},
        {"$$/$$", {"x", "y"}, "x/y"},
        {"$$ and $$", {"1"}, "1 and $$"},
        {"$$", {"$$", "z"}, "$$, z"},  // a filled value is not filled again
    };
    for (const auto& c : cases) EXPECT_EQ(Log::fill(c.text, c.values), c.expected) << c.text;
}

TEST(Log, WritesLevelsThroughTheSink) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Log::dd("x=$$", 3, 4);
    Log::ii("ok $$", true);
    Log::ee("bad");
    // The false argument suppresses this call, so five calls leave four lines.
    Log::e("err", false);
    Log::traceObject(nlohmann::json{{"k", 1}});
    // The sink refers to the local vector, so it is taken out before the vector goes out of scope.
    Log::setSink(nullptr);
    if (!Log::ON) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "x=3, 4");
    EXPECT_EQ(lines[1], "0:ok true");
    EXPECT_EQ(lines[2], "3:bad");
    EXPECT_EQ(lines[3], "[int] k => 1");
}
