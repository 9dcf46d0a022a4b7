#include "ScriptedPlayer.h"

// Two hundred seeded matches in eight blocks (CTest runs blocks side by side).
class RandomMatches : public ::testing::TestWithParam<int> {};

TEST_P(RandomMatches, SeededMatchesReachAResultWithoutError) {
    ErrorLog log;
    const int first = GetParam() * 25 + 1;
    for (int seed = first; seed < first + 25; ++seed) {
        const MatchRecord r = playScriptedMatch(seed);
        ASSERT_GE(r.winner, 0) << "seed " << seed << " after " << r.shots << " shots";
        for (std::size_t i = 1; i < r.turns.size(); ++i)
            ASSERT_EQ(r.turns[i][0], r.turns[i - 1][0] + 1) << "seed " << seed << ": one turn per shot";
        ASSERT_TRUE(log.unexpected().empty()) << "seed " << seed << ": " << log.unexpected().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, RandomMatches, ::testing::Range(0, 8));

TEST(RandomMatchesReplay, SameSeedSameTurnsAndWinner) {
    ErrorLog quiet;
    for (int seed : {3, 17, 101}) {
        const MatchRecord a = playScriptedMatch(seed);
        const MatchRecord b = playScriptedMatch(seed);
        EXPECT_EQ(a, b) << "seed " << seed;
        EXPECT_GT(a.turns.size(), 2u);
    }
    EXPECT_NE(playScriptedMatch(3).turns, playScriptedMatch(17).turns);
}
