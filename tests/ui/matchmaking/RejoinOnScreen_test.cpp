/*
 * Drives a rejoin attempt against a room in memory and checks what the player gets to see: the
 * loading indicator, the reopened game, or the result of a match that is already over. startRejoin
 * makes the request and accepts its room; each case then delivers messages and reads their
 * effects. Two clocks are in play: frames steps the animation clock, while nowMs is the time the
 * countdown is worked out from. A countdown step therefore moves nowMs first and then runs a frame
 * to redraw the text.
 */
#include "MatchmakingFixture.h"

#include "engine/playerio/AutoMatchRejoiner.h"
#include "lang/LanguageManager.h"
#include "ui/endgame/EndGameManager.h"

using platform::RoomMessage;

namespace {
void frames(int n) {
    for (int i = 0; i < n; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

// The arguments are read by position, so their order is part of the message: 9.5 comes out as
// turnTimeLeft and the string holding w as worldData. The timeTurnsTotal1 of 40 becomes player1's
// totalTurnTimeLeft.
RoomMessage rejoinWelcome(double seed) {
    RoomMessage m("rejoinWelcome");
    m.add(nlohmann::json{{"ud", {{"id", 12}}},
                         {"oppud", {{"id", 34}, {"u", "bob"}}},
                         {"common", {{"table", 3}, {"timeTurnsTotal1", 40}}}}
              .dump())
        .add(true)
        .add("{\"w\":1}")
        .add("{\"t\":2}")
        .add("{}")
        .add(9.5)
        .add(seed);
    return m;
}
} // namespace

class RejoinOnScreenTest : public MatchmakingTest {
protected:
    // The request has to be made before accept, which answers it. Failures are only counted, so a
    // case can check at its end that none came.
    std::shared_ptr<fake::Room> startRejoin() {
        rejoiner = RoomConnector::create<AutoMatchRejoiner>();
        rejoiner->rejoin("Quick_r", 1, [this](const platform::ServiceError&) { ++fails; });
        return accept();
    }
    std::shared_ptr<AutoMatchRejoiner> rejoiner;
    int fails = 0;
};

TEST_F(RejoinOnScreenTest, TheIndicatorCountsTheOpponentsTimeDownEachFrameThenTheCatchUpOpensTheGame) {
    auto room = startRejoin();
    const auto& s = App::_I_().languages->STRINGS();
    auto ind = loading();
    ASSERT_TRUE(ind);
    EXPECT_EQ(ind->hint()->text(), s.loadingRejoining);
    EXPECT_TRUE(ind->parent());

    nowMs = 50'000;
    room->deliver(RoomMessage("opponentStatus").add(false).add(std::int32_t{30000}));
    EXPECT_EQ(ind->hint()->text(), "30\n" + s.loadingRejoiningOpponent);
    // The text shows the reported 30000 ms less the time passed on nowMs: 30 at first, 29 after
    // 1000 ms. The frame adds just 1/60 s to the animation clock and is there to redraw.
    nowMs += 1000;
    frames(1);
    EXPECT_EQ(ind->hint()->text(), "29\n" + s.loadingRejoiningOpponent);
    nowMs += 30'000;
    frames(1);
    // 31 s have now passed against the 30 reported, so the count runs on below zero instead of
    // stopping there.
    EXPECT_EQ(ind->hint()->text(), "-1\n" + s.loadingRejoiningOpponent);

    room->deliver(rejoinWelcome(61));
    EXPECT_FALSE(loading());
    ASSERT_EQ(games.size(), 1u);
    const auto& p = *games[0];
    EXPECT_FALSE(p.unlockHonors);
    ASSERT_TRUE(p.catchupData);
    EXPECT_EQ(p.catchupData->worldData, "{\"w\":1}");
    EXPECT_EQ(p.catchupData->turnTimeLeft, 9.5);
    EXPECT_EQ(p.tableType, "table_red");
    EXPECT_EQ(p.remoteOrNull, rejoiner);
    EXPECT_EQ(p.player1->controlType, PoolGameInitParams::CONTROL_TYPE_LOCAL);
    EXPECT_EQ(p.player2->userData->username, "bob");
    EXPECT_EQ(p.player1->totalTurnTimeLeft, 40);
    // Later frames leave the text alone: the countdown ended with the start.
    nowMs += 5000;
    frames(2);
    EXPECT_EQ(ind->hint()->text(), "-1\n" + s.loadingRejoiningOpponent);
    EXPECT_EQ(fails, 0);
}

TEST_F(RejoinOnScreenTest, AFreshWelcomeOpensTheGameWithTheOpponentTimeoutAndNoHonors) {
    auto room = startRejoin();
    room->deliver(welcome({{"timeRejoin1", 7000}}, true));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_FALSE(games[0]->catchupData);
    EXPECT_FALSE(games[0]->unlockHonors);
    EXPECT_EQ(games[0]->opponentTimeout, 7000);
    EXPECT_FALSE(loading());
}

TEST_F(RejoinOnScreenTest, AMatchOverDarkensTheScreenShowsTheResultAndFadesBack) {
    auto room = startRejoin();
    room->deliver(RoomMessage("matchOver").add(nlohmann::json{{"iw", true}, {"cd", 12}, {"ud", {{"cp", 170}}}}.dump()));
    EXPECT_FALSE(loading());
    // A finished match cannot be rejoined, so its saved entry is gone and the room has been left
    // once.
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    EXPECT_EQ(room->disconnects, 1);
    auto wall = std::dynamic_pointer_cast<platform::Quad>(screenLayer->getChildByName("matchOverWall"));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->color(), 0x000000u);
    EXPECT_FLOAT_EQ(wall->alpha(), 0);
    frames(15);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so a linear rise to 0.9 stands at 0.45.
    EXPECT_NEAR(wall->alpha(), 0.45, 0.02);  // linear
    EXPECT_TRUE(results.empty());
    frames(16);  // 0.5 s, and the frame the sums of 1/60 reach it
    EXPECT_FLOAT_EQ(wall->alpha(), 0.9f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].isWin);
    EXPECT_EQ(results[0].cupsDelta, 12);
    EXPECT_EQ(App::_I_().user->userData()->cups, 170u);  // applied before the sequence
    frames(60);
    EXPECT_FLOAT_EQ(wall->alpha(), 0.9f);  // stays while the result view is up
    ASSERT_TRUE(resultRemoved);
    // Closing the result is what starts the fade back; 16 frames later the wall has left its
    // parent.
    resultRemoved();
    frames(16);
    EXPECT_FALSE(wall->parent());
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(games.empty());
}

TEST_F(RejoinOnScreenTest, AnUnreadableResultShowsNothing) {
    auto room = startRejoin();
    // The array is never closed, so parsing fails; the indicator must still go away.
    room->deliver(RoomMessage("matchOver").add("[1,2"));
    frames(60);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(screenLayer->getChildByName("matchOverWall"));
    EXPECT_FALSE(loading());
}

TEST_F(RejoinOnScreenTest, TheResultOfAMatchThatEndedMeanwhileIsTheApplicationsPostMatchSequence) {
    MatchScreenHooks::install();  // the application's own post-match sequence
    auto room = startRejoin();
    room->deliver(RoomMessage("matchOver").add(nlohmann::json{{"iw", false}, {"cd", -12}}.dump()));
    auto wall = screenLayer->getChildByName("matchOverWall");
    ASSERT_TRUE(wall);
    // 31 frames carry the wall past its 0.5 s fade, the point at which the result view is opened.
    frames(31);
    auto view = App::_I_().endGame->getView();
    ASSERT_TRUE(view);
    EXPECT_EQ(App::_I_().endGame->stage(), EndGameManager::Stage::Result);
    EXPECT_FLOAT_EQ(wall->alpha(), 0.9f);
    popups->removePopupObject(view);
    frames(120);
    EXPECT_FALSE(wall->parent());
}
