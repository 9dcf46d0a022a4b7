#include "ScriptedPlayer.h"

// Two hundred seeded matches in eight blocks (CTest runs blocks side by side).
// Each match is watched shot by shot (MatchWatch); each block must also see
// the eight won legally and lost, and the common fouls given, so a referee
// that can no longer give one of these results fails here.
class RandomMatches : public ::testing::TestWithParam<int> {};

TEST_P(RandomMatches, SeededMatchesFollowTheRulesToAResult) {
    ErrorLog log;
    const int first = GetParam() * 25 + 1;
    int wins = 0, losses = 0;
    std::array<int, Faul::COUNT> fouls{};
    for (int seed = first; seed < first + 25; ++seed) {
        const MatchRecord r = playScriptedMatch(seed);
        ASSERT_TRUE(r.faults.empty()) << "seed " << seed << ", " << r.faults.front();
        ASSERT_GE(r.winner, 0) << "seed " << seed << " after " << r.shots << " shots";
        for (std::size_t i = 1; i < r.turns.size(); ++i)
            ASSERT_EQ(r.turns[i][0], r.turns[i - 1][0] + 1) << "seed " << seed << ": one turn per shot";
        ASSERT_TRUE(log.unexpected().empty()) << "seed " << seed << ": " << log.unexpected().front();
        ++(r.shooterWon ? wins : losses);
        for (std::size_t k = 0; k < fouls.size(); ++k) fouls[k] += r.fouls[k];
    }
    EXPECT_GT(wins, 0) << "no match of the block was won on a legal eight";
    EXPECT_GT(losses, 0) << "no match of the block was lost on the eight";
    for (int code : {Faul::POCKETED_CUE_BALL, Faul::NO_BALLS_HIT, Faul::FIRST_CONTACT_NOT_SOLID,
                     Faul::FIRST_CONTACT_NOT_STRIPED, Faul::NO_RAILING_HIT})
        EXPECT_GT(fouls[static_cast<std::size_t>(code)], 0) << "no foul " << code << " in the block";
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
