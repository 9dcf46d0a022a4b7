/*
 * Pins down the table behind EmojiKeyWords::getTextureIdByKeyword: which keyword yields which id
 * and frame sequence, which strings yield null, and that asking twice gives the same object. The
 * tests go through that one lookup and keep no state of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/model/emoji/EmojiKeyWords.h"

TEST(EmojiKeyWords, SevenAnimationsFrameByFrame) {
    using Frames = std::vector<std::pair<int, double>>;
    struct Case {
        const char* keyword;
        int id;
        Frames frames;
    };
    const Case cases[] = {
        {"#e1#", 1, {{0, 1}, {1, .1}, {2, .1}, {3, .1}, {4, .1}, {5, .5}, {4, .1}, {3, .1}, {2, .1}, {1, .1}}},
        {"#e2#", 2, {{0, .5}, {1, .1}, {2, .1}, {3, .1}, {4, .1}, {5, .1}, {4, .1}, {5, .1}, {6, .1},
                     {4, .2}, {7, .1}, {3, .1}, {2, .1}, {1, .1}}},
        {"#e3#", 3, {{0, .5}, {1, .1}, {2, .1}, {3, .1}, {4, .5}, {3, .1}, {2, .1}, {1, .1}}},
        {"#e4#", 4, {{0, .5}, {1, .1}, {2, .2}, {3, .2}, {2, .2}, {3, .2}, {2, .2}, {1, .1}}},
        {"#e5#", 5, {{0, .5}, {1, .1}, {2, .1}, {3, .1}, {4, .1}, {3, .1}, {4, .1}, {3, .1}, {4, .1},
                     {3, .1}, {4, .1}, {3, .1}, {4, .1}, {2, .1}, {1, .1}}},
        {"#e6#", 6, {{0, .2}, {1, .2}, {2, .2}, {3, .2}, {4, .2}, {5, .2}, {6, .2}}},
        {"#e7#", 7, {{0, .5}, {1, .1}, {2, .1}, {3, .1}, {2, .1}, {3, .1}, {2, .1}, {2, .1}, {2, .1}, {1, .1}}},
    };
    for (const auto& c : cases) {
        const auto config = EmojiKeyWords::getTextureIdByKeyword(c.keyword);
        ASSERT_NE(config, nullptr) << c.keyword;
        EXPECT_EQ(config->id, c.id);
        Frames frames;
        // Flattening the frames to (texture index, duration) pairs lets one comparison check
        // count, order and timing. Durations are compared exactly, so a .1 kept in single
        // precision would not match.
        for (const auto& f : config->emojiFrames) {
            frames.emplace_back(f.txtrIndex, f.duration);
        }
        EXPECT_EQ(frames, c.frames) << c.keyword;
    }
}

TEST(EmojiKeyWords, OnlyTheExactKeywordMatches) {
    // Near misses: a number outside 1 to 7, upper case, a blank on either side, a missing or
    // doubled hash sign.
    for (const char* text : {"#e8#", "#e0#", "#E1#", "#e1# ", " #e1#", "#e1", "e1", "", "#e1##"}) {
        EXPECT_EQ(EmojiKeyWords::getTextureIdByKeyword(text), nullptr) << '"' << text << '"';
    }
}

TEST(EmojiKeyWords, AKeywordAlwaysGivesTheSameAnimation) {
    const auto first = EmojiKeyWords::getTextureIdByKeyword("#e3#");
    // Compares the returned pointers, not the animations behind them, so an equal copy would fail.
    EXPECT_EQ(first, EmojiKeyWords::getTextureIdByKeyword(std::string("#e3#")));
    EXPECT_NE(first, EmojiKeyWords::getTextureIdByKeyword("#e4#"));
}
