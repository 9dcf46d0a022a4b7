#include "MatchHarness.h"

namespace {

using Setup = std::function<void(MatchHarness&)>;

// A hard break on one ball: no foul; player 1 on an open table.
void afterBreak(MatchHarness& m) {
    m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
    m.tapAndShoot(3, 0, 0.9);
    ASSERT_EQ(m.foul(), -2);
    ASSERT_TRUE(m.parkedStill());
}
// Player 1 takes solids (ball 3), or stripes (ball 10).
void solids(MatchHarness& m) {
    afterBreak(m);
    m.pocketStraightUp(3);
    ASSERT_FALSE(m.rules().isTableOpen());
}
void stripes(MatchHarness& m) {
    afterBreak(m);
    m.pocketStraightUp(10);
    ASSERT_FALSE(m.rules().isTableOpen());
}
// Player 1 has cleared solids and plays for the eight.
void onTheEight(MatchHarness& m) {
    solids(m);
    for (int b : {1, 2, 4, 5, 6, 7}) m.pocketStraightUp(b);
    ASSERT_TRUE(m.phase().isPocketSelect());
    m.game->onPocketSelected(1);
}

struct FoulCase {
    const char* name;
    Setup setup;
    std::map<int, std::pair<double, double>> position;
    double aimX, aimY, power;
    int code;
};

class FoulPositions : public ::testing::TestWithParam<FoulCase> {};

TEST_P(FoulPositions, ShotGivesItsFoulAndBallInHand) {
    const FoulCase& c = GetParam();
    MatchHarness m;
    if (c.setup) c.setup(m);
    const int shooter = m.rules().currentPlayerIndex();
    m.place(c.position);
    m.tapAndShoot(c.aimX, c.aimY, c.power);
    EXPECT_TRUE(m.parkedStill()) << "the shot reached the parked balls";
    EXPECT_TRUE(m.pocketsAgree());
    EXPECT_EQ(m.foul(), c.code);
    EXPECT_EQ(m.rules().currentPlayerIndex(), 1 - shooter);
    EXPECT_TRUE(m.game->rules->turnType().isInHand() || m.game->rules->turnType().isBreaking());
    EXPECT_FALSE(m.ball(0).isInPocket) << "the cue ball is back for the next turn";
}

// The cue ball at the table centre, shooting up the table unless told otherwise.
INSTANTIATE_TEST_SUITE_P(
    Table, FoulPositions,
    ::testing::Values(
        FoulCase{"PocketedCueBall", afterBreak, {{0, {0, -1.6}}, {9, {3, 1.5}}}, 0, -2, 0.45, Faul::POCKETED_CUE_BALL},
        FoulCase{"BreakTouchesNothing", nullptr, {{0, {-2.5, 0}}, {1, {2.5, 2.0}}}, -2.5, -1, 0.1,
                 Faul::ILLEGAL_BREAK_NO_BALLS_HIT},
        FoulCase{"BreakTooFewCushions", nullptr, {{0, {-2.5, 0}}, {1, {-1.5, 0}}}, 0, 0, 0.05,
                 Faul::ILLEGAL_BREAK_NOT_ENOUGH_RAILING},
        FoulCase{"TouchesNothing", afterBreak, {{0, {0, 0}}, {9, {3, 1.5}}}, 0, -1, 0.1, Faul::NO_BALLS_HIT},
        FoulCase{"EightFirstOnOpenTable", afterBreak, {{0, {0, 0}}, {8, {0, -1.0}}}, 0, -1, 0.1,
                 Faul::FIRST_CONTACT_NOT_SOLID_OR_STRIPED},
        FoulCase{"MissesTheEight", onTheEight, {{0, {0, 0}}, {9, {0, -1.0}}, {8, {3, 1.5}}}, 0, -1, 0.1,
                 Faul::FIRST_CONTACT_NOT_EIGHT_BALL},
        FoulCase{"StripeFirstForSolids", solids, {{0, {0, 0}}, {9, {0, -1.0}}, {4, {3, 1.5}}}, 0, -1, 0.1,
                 Faul::FIRST_CONTACT_NOT_SOLID},
        FoulCase{"SolidFirstForStripes", stripes, {{0, {0, 0}}, {4, {0, -1.0}}, {11, {3, 1.5}}}, 0, -1, 0.1,
                 Faul::FIRST_CONTACT_NOT_STRIPED},
        FoulCase{"NoCushionAfterContact", solids, {{0, {0, 0}}, {4, {0, -0.5}}}, 0, -1, 0.03, Faul::NO_RAILING_HIT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FoulPositions, TimerRunOut) {
    MatchHarness m;
    afterBreak(m);
    m.frames(36 * 60);
    EXPECT_EQ(m.foul(), Faul::TIMER_RUN_OUT);
    EXPECT_EQ(m.rules().currentPlayerIndex(), 0);
}

// Codes 9 and 11 are the room's own rulings; the device rules never give
// them, and the room-driven rules read them as codes. Their positions play on
// the device as follows: an early eight loses with the device's own uncoded
// foul, and the called pocket decides nothing.
TEST(FoulPositions, EarlyEightOnTheDeviceHasNoCode) {
    MatchHarness m;
    solids(m);
    m.place({{0, {0, 0}}, {8, {0, -1.6}}, {4, {-0.8, -1.0}}});
    m.tapAndShoot(0, -1, 0.45);  // the eight, first and alone: a group foul too
    m.frames(5);
    ASSERT_TRUE(m.phase().isGameOver());
    EXPECT_EQ(m.rules().winnerIndex(), 0);
    EXPECT_EQ(m.foul(), Faul::FIRST_CONTACT_NOT_SOLID) << "the device rules, not the room's early-eight code";
}

TEST(FoulPositions, WrongPocketStillWinsOnTheDevice) {
    MatchHarness m;
    onTheEight(m);  // pocket 1 called
    m.game->onPocketSelected(4);  // and then the bottom middle one
    m.place({{0, {0, 0}}, {8, {0, -1.6}}});
    m.tapAndShoot(0, -1, 0.45);  // into the top middle pocket
    m.frames(5);
    ASSERT_TRUE(m.phase().isGameOver());
    EXPECT_EQ(m.rules().lastFaul(), nullptr);
    EXPECT_EQ(m.rules().winnerIndex(), 1);
}

TEST(FoulPositions, RoomOnlyCodesDecode) {
    EXPECT_EQ(Faul::fromInt(Faul::POCKETED_8BALL_PREMATURELY)->text, "Pocketed 8 ball prematurely");
    EXPECT_EQ(Faul::fromInt(Faul::WRONG_POCKET)->text, "Failed to pocket ball in selected pocket");
}

} // namespace

namespace {

// The cue ball meets a solid and a stripe in the same physics step; for the
// player on stripes the legal one counts as the first contact.
TEST(FirstContact, LegalBallWinsWithinOneStep) {
    MatchHarness m;
    stripes(m);
    std::vector<int> hits;
    int first = -2;
    m.game->callbacks.onCueBallHitBall.add([&](int b) { hits.push_back(b); });
    m.game->callbacks.onShotEnded.add([&] { first = m.game->ongoingShotReport.firstContact(); });
    m.place({{0, {0, 0}}, {3, {0.1475, -1.0}}, {12, {-0.1475, -1.0}}});
    m.tapAndShoot(0, -1, 0.3);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ((std::vector<int>{hits[0], hits[1]}), (std::vector<int>{3, 12})) << "the solid is reported first";
    EXPECT_EQ(first, 12);
    EXPECT_NE(m.foul(), Faul::FIRST_CONTACT_NOT_STRIPED);
}

TEST(DrawingQuality, ReducedQualityOnlyDuringBreaks) {
    MatchHarness m;
    m.prefs->setGraphicsQuality(1);
    m.frames(1);
    EXPECT_TRUE(m.game->world->ballsContext().useLowQuality);
    afterBreak(m);
    m.frames(1);
    EXPECT_FALSE(m.game->world->ballsContext().useLowQuality);
    m.prefs->setGraphicsQuality(2);
    m.frames(1);
    EXPECT_TRUE(m.game->world->ballsContext().useLowQuality);
}

} // namespace
