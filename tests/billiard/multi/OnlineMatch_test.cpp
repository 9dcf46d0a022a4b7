// Two phones play whole matches through the in-process room, each simulating
// every shot itself from the same seed and the same relayed inputs.
#include <gtest/gtest.h>

#include "OnlineClient.h"

namespace {

struct SeedCase {
    const char* name;
    double seed;
    bool breakPockets;   // the opening break drops a ball
    bool ballInHand;     // a foul hands the other player the cue ball
    bool wonOnEight;     // the shooter of the eight wins, playing for it
    bool lostEarly;      // the eight dropped before its time loses the match
};

const SeedCase kSeeds[] = {
    {"BreakPocketsAndWinOnTheEight", 14, true, true, true, false},
    {"BreakPocketsThenEightDropsEarly", 47, true, true, false, true},
    {"EightPocketedEarlyLoses", 8, false, true, false, true},
    {"LongerMatchWonOnTheEight", 1, false, true, true, false},
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class OnlineMatchSeeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(OnlineMatchSeeds, BothPhonesKeepTheSameTableAfterEveryShot) {
    const SeedCase& c = GetParam();
    const OnlineMatchRun r = playOnlineMatch(c.seed);
    ASSERT_TRUE(r.over) << "the match never ended";
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_FALSE(r.shots.empty());
    for (std::size_t i = 0; i < r.shots.size(); ++i) {
        EXPECT_TRUE(r.shots[i].digestsEqual) << "shot " << i + 1 << ": the tables differ";
        EXPECT_TRUE(r.shots[i].reportsEqual) << "shot " << i + 1 << ": the reports differ";
    }
    // Each phone hears its own result, and they agree with the room.
    ASSERT_TRUE(r.winner == 0 || r.winner == 1);
    EXPECT_EQ(r.clientResults[static_cast<std::size_t>(r.winner)], 1);
    EXPECT_EQ(r.clientResults[static_cast<std::size_t>(1 - r.winner)], 0);

    EXPECT_EQ(!r.shots.front().pocketed.empty(), c.breakPockets);
    bool inHand = false;
    for (const auto& t : r.turns) inHand = inHand || t["type"] == 1;
    EXPECT_EQ(inHand, c.ballInHand);
    const auto& last = r.shots.back();
    const bool eightDropped = std::count(last.pocketed.begin(), last.pocketed.end(), 8) > 0;
    ASSERT_TRUE(eightDropped) << "the match ended without the eight";
    const bool shooterWon = r.winner == last.shooter;
    EXPECT_EQ(shooterWon && last.playingForEight, c.wonOnEight);
    EXPECT_EQ(!shooterWon && !last.playingForEight, c.lostEarly);
}

TEST_P(OnlineMatchSeeds, ReplayingTheSeedGivesTheSameMatch) {
    const OnlineMatchRun a = playOnlineMatch(GetParam().seed), b = playOnlineMatch(GetParam().seed);
    EXPECT_EQ(a.turns, b.turns);
    EXPECT_EQ(a.winner, b.winner);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineMatchSeeds, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<SeedCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// The phone that drops: the one watching a rolling shot, or the shooter
// before it has played its turn.
struct RejoinCase {
    const char* name;
    double seed;
    int atShot;         // the shot of the match during which the phone drops
    bool dropShooter;   // the shooter drops before shooting, else the other phone mid-shot
};

void PrintTo(const RejoinCase& c, std::ostream* os) { *os << c.name; }

const RejoinCase kRejoins[] = {
    {"WatcherDropsDuringTheBreak", 3, 1, false},
    {"WatcherDropsDuringALaterShot", 3, 6, false},
    {"ShooterDropsBeforeShooting", 3, 5, true},
    {"WatcherDropsWithBallInHand", 9, 4, false},
};

class OnlineRejoin : public ::testing::TestWithParam<RejoinCase> {};

TEST_P(OnlineRejoin, TheReturningPhoneCatchesUpAndTheMatchEndsTheSameOnBoth) {
    const RejoinCase& c = GetParam();
    OnlineDuel duel(c.seed);
    // Run to the turn of the shot.
    ASSERT_TRUE(duel.runUntil([&] { return duel.room.turns.size() >= static_cast<std::size_t>(c.atShot); }));
    const int shooter = duel.room.turns.back()["p"].get<int>();
    const int seat = c.dropShooter ? shooter : 1 - shooter;
    if (c.dropShooter) {
        duel.drop(seat);
    } else {
        ASSERT_TRUE(duel.runUntil([&] { return duel.room.shotPlayed; }));
        for (int i = 0; i < 20; ++i) duel.step();
        ASSERT_TRUE(duel.client(seat).game().phase().isOngoingShot()) << "the shot should still roll";
        duel.drop(seat);
    }
    for (int i = 0; i < 3; ++i) duel.step();
    EXPECT_EQ(&duel.client(seat).game().phase(), &PoolGamePhase::ERROR) << "the phone noticed the lost room";
    const std::size_t shotsBefore = duel.run.shots.size();
    duel.rejoin(seat);
    const PoolGame& back = duel.client(seat).game();
    EXPECT_EQ(back.rules->turnNumber(), duel.room.turns.back()["n"].get<unsigned>()) << "caught-up turn";
    ASSERT_TRUE(duel.runToEnd());
    const OnlineMatchRun r = duel.finish();
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_GT(r.shots.size(), shotsBefore);
    EXPECT_TRUE(r.shots[shotsBefore].reportsEqual) << "the shot in progress ended the same on the returning phone";
    for (std::size_t i = 0; i < r.shots.size(); ++i) EXPECT_TRUE(r.shots[i].digestsEqual) << "shot " << i + 1;
    EXPECT_EQ(duel.client(0).digest(), duel.client(1).digest());
    ASSERT_TRUE(r.winner == 0 || r.winner == 1);
    EXPECT_EQ(r.clientResults[static_cast<std::size_t>(r.winner)], 1);
    EXPECT_EQ(r.clientResults[static_cast<std::size_t>(1 - r.winner)], 0);
}

INSTANTIATE_TEST_SUITE_P(Rejoins, OnlineRejoin, ::testing::ValuesIn(kRejoins),
                         [](const ::testing::TestParamInfo<RejoinCase>& i) { return std::string(i.param.name); });

} // namespace
