/*
 * Plays shots against the local rules on a hand-driven frame clock and checks what they announce:
 * turns, balls to spot, fouls, groups and the winner. The fixture connects counters to the rules'
 * callbacks and starts the match, so a test begins with player 0 at the break. A shot report goes
 * in through onShotEnd and its verdict comes from a delayed call, so the clock has to advance
 * before the result is read. A table of cases then reaches fouls from states that earlier shots
 * have built.
 */
#include <gtest/gtest.h>

#include "billiard/PoolShotReport.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "platform/anim/FrameClock.h"

namespace {

// The defaults describe a shot that touches nothing: -1 is no contact. The pocketed balls are
// reported in list order, which matters because groups go by the first one.
struct Shot {
    int firstContact = -1;
    int rails = 0;
    std::vector<std::pair<int, int>> pocketed;  // ball, pocket
};

// Drives the device rules with shot reports and records what they tell the match.
class Rules : public ::testing::Test {
protected:
    // Declared before the rules, which are built on it, so that it exists first and is destroyed
    // last.
    platform::FrameClock clock;
    PoolRulesLocal rules{{0, 0}, clock};
    int turnStarts = 0, turnEnds = 0, matchOvers = 0;
    std::vector<int> lastSpot;

    void SetUp() override {
        PoolRulesCallbacks cb;
        cb.onTurnStart = [this](const std::vector<int>* b) {
            ++turnStarts;
            // A null pointer means there is nothing to spot. It is stored as an empty list, so a
            // list from an earlier turn does not linger.
            lastSpot = b ? *b : std::vector<int>{};
        };
        cb.onTurnEnd = [this] { ++turnEnds; };
        cb.onMatchOver = [this] { ++matchOvers; };
        rules.initialize(cb);
        rules.onReadyToStart();
    }
    // Plays one shot and lets the rules' delayed call run.
    void play(const Shot& s) {
        // Reported first because it stops the turn's countdown, as it would at a real stroke.
        rules.onShot();
        PoolShotReport r;
        // Contact comes before the cushions because the report counts cushions only after it. In a
        // shot without contact, such as the break with five rails, none of them count.
        if (s.firstContact >= 0) r.onCueBallHitBall(s.firstContact);
        for (int i = 0; i < s.rails; ++i) r.onBallHitRailing(1);
        for (auto [b, p] : s.pocketed) r.onBallPocketed(b, p);
        rules.onShotEnd(r);
        clock.advanceTime(0.1);
    }
    // No foul is -2 because -1 is taken: a foul for pocketing the eight early carries the code -1.
    int foul() const { return rules.lastFaul() ? rules.lastFaul()->code : -2; }
    // A clean break, then player 0 takes solids by pocketing ball 1.
    void toSolidsForPlayer0() {
        // No cushions are needed here since a ball drops. After the two shots balls 2 and 3 are
        // gone, which leaves 1, 4, 5, 6 and 7 for the tests that go on to the eight.
        play({1, 0, {{2, 0}}});        // break pockets a solid: shooter stays, table open
        play({3, 0, {{3, 1}}});        // open table: solid pocketed: solids
    }
};

TEST_F(Rules, MatchStartsWithBreakOfPlayer0AndSpotsCueBall) {
    EXPECT_EQ(turnStarts, 1);
    EXPECT_TRUE(rules.turnType().isBreaking());
    EXPECT_EQ(rules.currentPlayerIndex(), 0);
    EXPECT_EQ(rules.turnNumber(), 1u);
    EXPECT_EQ(lastSpot, std::vector<int>{0});
    EXPECT_EQ(rules.turnTime(), 35);
    rules.onReadyToStart();
    EXPECT_EQ(turnStarts, 1) << "a second ready starts nothing";
}

TEST_F(Rules, BreakWithoutContactGivesNewBreakThenLaterChecks) {
    play({-1, 0, {}});
    EXPECT_EQ(foul(), Faul::ILLEGAL_BREAK_NO_BALLS_HIT);
    EXPECT_EQ(rules.currentPlayerIndex(), 1);
    EXPECT_TRUE(rules.turnType().isBreaking());
    EXPECT_EQ(lastSpot, std::vector<int>{0});
    play({-1, 0, {}});
    EXPECT_EQ(foul(), Faul::NO_BALLS_HIT) << "the second break is judged as a later turn";
    EXPECT_TRUE(rules.turnType().isBreaking());
}

TEST_F(Rules, EightOnSecondBreakEndsTheMatch) {
    play({-1, 0, {}});
    // Player 1 has the second break, so pocketing the eight here hands the match to player 0. On
    // the very first break the same ball would just be spotted.
    play({5, 2, {{8, 3}}});
    EXPECT_EQ(matchOvers, 1);
    EXPECT_EQ(rules.lastFaul()->text, PoolRulesLocal::EARLY_EIGHT_TEXT);
    EXPECT_EQ(rules.winnerIndex(), 0);
}

TEST_F(Rules, EightOnTheFirstBreakIsSpottedAndPlayGoesOn) {
    play({1, 4, {{8, 2}}});
    EXPECT_EQ(matchOvers, 0);
    EXPECT_EQ(rules.currentPlayerIndex(), 1) << "no legal ball: the turn passes";
    EXPECT_EQ(lastSpot, std::vector<int>{8});
    EXPECT_TRUE(rules.turnType().isNormal());
}

TEST_F(Rules, BreakPocketingBothGroupsKeepsShooterWithOpenTable) {
    play({1, 0, {{2, 0}, {9, 1}}});
    EXPECT_EQ(foul(), -2);
    EXPECT_EQ(rules.currentPlayerIndex(), 0);
    EXPECT_TRUE(rules.isTableOpen());
}

TEST_F(Rules, GroupsGoByFirstObjectBallPocketed) {
    play({1, 3, {}});  // break, nothing pocketed: player 1
    // Player 1 hits 12 first but the first ball to drop is 2, so the shooter gets solids. Ball 13
    // drops too and is missing from player 0's stripes.
    play({12, 0, {{2, 0}, {13, 1}}});
    EXPECT_FALSE(rules.isTableOpen());
    EXPECT_EQ(rules.currentPlayerIndex(), 1);
    EXPECT_EQ(rules.getGroupBallsLeft(1), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rules.getGroupBallsLeft(0), (std::vector<int>{9, 10, 11, 12, 14, 15}));
    // The 19 seconds are what a shooter on the eight gets; with six group balls left, 18 more are
    // added.
    EXPECT_EQ(rules.turnTime(), 19 + 18);
    EXPECT_TRUE(rules.isBallLegalTarget(3));
    EXPECT_FALSE(rules.isBallLegalTarget(9));
    EXPECT_FALSE(rules.isBallLegalTarget(8));
    EXPECT_FALSE(rules.isBallLegalTarget(16));
    EXPECT_FALSE(rules.isBallLegalTarget(-1));
}

TEST_F(Rules, OpponentsBallOnlyPassesTurnAsNormal) {
    toSolidsForPlayer0();
    play({4, 0, {{9, 2}}});
    EXPECT_EQ(foul(), -2);
    EXPECT_EQ(rules.currentPlayerIndex(), 1);
    EXPECT_TRUE(rules.turnType().isNormal());
}

TEST_F(Rules, CueBallPocketedIsFoulEvenWithLegalBall) {
    toSolidsForPlayer0();
    play({4, 0, {{4, 2}, {0, 3}}});
    EXPECT_EQ(foul(), Faul::POCKETED_CUE_BALL);
    EXPECT_EQ(rules.currentPlayerIndex(), 1);
    EXPECT_TRUE(rules.turnType().isInHand());
    EXPECT_EQ(lastSpot, std::vector<int>{0});
}

// Every foul the device rules give, from a constructed state and shot.
struct FoulCase {
    const char* name;
    // Picks the shots that set up the table before the judged one. It also decides who shoots:
    // player 1 in state 1, player 0 in the others.
    int state;  // 0 the break, 1 open table after the break, 2 solids for the shooter, 3 stripes, 4 on the eight
    Shot shot;
    int code;
};

class FoulTable : public Rules, public ::testing::WithParamInterface<FoulCase> {};

TEST_P(FoulTable, GivesItsFoul) {
    const FoulCase& c = GetParam();
    switch (c.state) {
        case 1: play({1, 3, {}}); break;                       // player 1 on an open table
        case 2: toSolidsForPlayer0(); break;
        // The break with 9 leaves the table open; pocketing 10 on the next shot is what gives the
        // shooter stripes.
        case 3: play({1, 0, {{9, 0}}}); play({10, 0, {{10, 1}}}); break;
        case 4:
            toSolidsForPlayer0();
            // Clears the five solids left in a single shot, so the shooter stays on with just the
            // eight to play.
            play({4, 0, {{1, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 3}}});
            ASSERT_TRUE(rules.turnRequiresPocketSelection());
            break;
        default: break;
    }
    const int shooter = rules.currentPlayerIndex();
    play(c.shot);
    EXPECT_EQ(foul(), c.code) << c.name;
    EXPECT_EQ(rules.currentPlayerIndex(), 1 - shooter) << "a foul passes the turn";
}

// The rows with a wrong first contact have three cushions, so the missing cushion cannot be what
// is judged. The last row is the opposite: a legal first contact with no cushion. A break with two
// cushions fouls, while the three in state 1 are enough.
INSTANTIATE_TEST_SUITE_P(
    AllDeviceFouls, FoulTable,
    ::testing::Values(FoulCase{"cue ball pocketed", 2, {3, 1, {{0, 4}}}, Faul::POCKETED_CUE_BALL},
                      FoulCase{"break touches nothing", 0, {-1, 5, {}}, Faul::ILLEGAL_BREAK_NO_BALLS_HIT},
                      FoulCase{"break with two cushions", 0, {1, 2, {}}, Faul::ILLEGAL_BREAK_NOT_ENOUGH_RAILING},
                      FoulCase{"touches nothing", 1, {-1, 3, {}}, Faul::NO_BALLS_HIT},
                      FoulCase{"eight first on open table", 1, {8, 3, {}}, Faul::FIRST_CONTACT_NOT_SOLID_OR_STRIPED},
                      FoulCase{"misses the eight", 4, {3, 3, {}}, Faul::FIRST_CONTACT_NOT_EIGHT_BALL},
                      FoulCase{"stripe first for solids", 2, {9, 3, {}}, Faul::FIRST_CONTACT_NOT_SOLID},
                      FoulCase{"solid first for stripes", 3, {2, 3, {}}, Faul::FIRST_CONTACT_NOT_STRIPED},
                      FoulCase{"no cushion after contact", 2, {3, 0, {}}, Faul::NO_RAILING_HIT}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "cue ball
        // pocketed" becomes cue_ball_pocketed.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Rules, RunOutPassesTheTurnWithTimerFoul) {
    clock.advanceTime(34.9);
    EXPECT_EQ(turnEnds, 0);
    // 34.9 and 0.2 make 35.1, just past the 35 seconds of the break.
    clock.advanceTime(0.2);
    EXPECT_EQ(turnEnds, 1);
    // The turn end is announced first; the foul and the next player follow from a delayed call,
    // which needs another advance of the clock.
    clock.advanceTime(0.02);
    EXPECT_EQ(foul(), Faul::TIMER_RUN_OUT);
    EXPECT_EQ(rules.currentPlayerIndex(), 1);
    EXPECT_TRUE(rules.turnType().isBreaking()) << "no ball touched yet";
    // The first break counts as passed although no shot was played, so the next player's break is
    // judged as a later turn.
    EXPECT_TRUE(rules.matchStats().isBreakShotPassed);
}

TEST_F(Rules, ShotCancelsRunOutAndInfiniteTurnsNeverRunOut) {
    rules.onShot();
    clock.advanceTime(100);
    EXPECT_EQ(turnEnds, 0);

    platform::FrameClock c2;
    PoolRulesLocal tutorial({2.5, 0}, c2);
    tutorial.infiniteTurns = true;
    tutorial.initialize({});
    tutorial.onReadyToStart();
    // The 35 seconds of a break plus the 2.5 given for player 0, cut to whole seconds.
    EXPECT_EQ(tutorial.turnTime(), 37);
    c2.advanceTime(1000);
    EXPECT_EQ(tutorial.turnNumber(), 1u);
}

TEST_F(Rules, PlayingForTheEight) {
    toSolidsForPlayer0();
    play({4, 0, {{1, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 3}}});
    ASSERT_EQ(rules.currentPlayerIndex(), 0);
    EXPECT_TRUE(rules.turnRequiresPocketSelection());
    EXPECT_EQ(rules.turnTime(), 19);
    EXPECT_TRUE(rules.isBallLegalTarget(8));
    EXPECT_FALSE(rules.isBallLegalTarget(9));
    rules.onPocketSelected(2);
    rules.onPocketSelected(6);  // out of range: ignored
    EXPECT_EQ(rules.turnStats().selectedPocket, 2);
    // The report is built by hand because play() advances the clock by 0.1 and would jump over the
    // delay, which ends between 0.05 and 0.07 seconds.
    PoolShotReport r;
    r.onCueBallHitBall(8);
    r.onBallPocketed(8, 2);
    rules.onShotEnd(r);
    clock.advanceTime(0.05);
    EXPECT_EQ(matchOvers, 0) << "the end comes after a short delay";
    clock.advanceTime(0.02);
    EXPECT_EQ(matchOvers, 1);
    EXPECT_EQ(rules.lastFaul(), nullptr);
    EXPECT_EQ(rules.winnerIndex(), 0);
}

TEST_F(Rules, EightWithCueBallWhilePlayingForItLoses) {
    toSolidsForPlayer0();
    play({4, 0, {{1, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 3}}});
    // The eight ends the match either way; the cue ball dropping with it turns the shooter's win
    // into player 1's.
    play({8, 0, {{8, 2}, {0, 1}}});
    clock.advanceTime(0.1);
    EXPECT_EQ(matchOvers, 1);
    EXPECT_EQ(foul(), Faul::POCKETED_CUE_BALL);
    EXPECT_EQ(rules.winnerIndex(), 1);
}

TEST_F(Rules, EightWithLastGroupBallLosesEarly) {
    toSolidsForPlayer0();
    // Ball 7 stays on the table, so the next shot does not start on the eight. Pocketing 7 first
    // within that shot does not make the eight legal.
    play({4, 0, {{1, 0}, {4, 1}, {5, 1}, {6, 2}}});
    play({7, 0, {{7, 2}, {8, 1}}});
    clock.advanceTime(0.1);
    EXPECT_EQ(matchOvers, 1);
    EXPECT_EQ(rules.lastFaul()->text, PoolRulesLocal::EARLY_EIGHT_TEXT);
    EXPECT_EQ(rules.lastFaul()->code, -1);
}

TEST_F(Rules, BadReportIndicesAreSkipped) {
    PoolShotReport r;
    r.onCueBallHitBall(42);
    r.onBallPocketed(-3, 1);
    r.onBallPocketed(99, 1);
    // With the three bad indices skipped, the report reads as a break that touched nothing.
    rules.onShotEnd(r);
    clock.advanceTime(0.1);
    EXPECT_EQ(foul(), Faul::ILLEGAL_BREAK_NO_BALLS_HIT);
    EXPECT_EQ(rules.getGroupBallsLeft(7), std::vector<int>{});
}

TEST_F(Rules, DisposeCancelsPendingCalls) {
    play({-1, 0, {}});
    const int before = turnStarts;
    PoolShotReport r;
    rules.onShotEnd(r);
    rules.dispose();
    // 100 seconds outlast both the verdict's delay and the turn's time, so either of them would
    // show up as another turn start if it were still pending.
    clock.advanceTime(100);
    EXPECT_EQ(turnStarts, before);
}

TEST(Faul, CodesAndTexts) {
    for (int i = 0; i < Faul::COUNT; ++i) {
        auto f = Faul::fromInt(i);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->code, i);
        EXPECT_FALSE(f->text.empty());
    }
    EXPECT_EQ(Faul::fromInt(12), nullptr);
    // The early eight also has the code -1, but such a foul cannot be made from its number.
    EXPECT_EQ(Faul::fromInt(-1), nullptr);
    EXPECT_EQ(Faul::fromInt(0)->text, " fouled: Pocketed the cue ball");
    EXPECT_EQ(Faul::fromInt(9)->text, "Pocketed 8 ball prematurely");
    EXPECT_EQ(Faul::fromInt(11)->text, "Failed to pocket ball in selected pocket");
}

} // namespace
