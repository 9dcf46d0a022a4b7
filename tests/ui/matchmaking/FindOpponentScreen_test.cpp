/*
 * Follows the matchmaking screen from the search to the start of the match, and through the ways
 * it can end early. The fake service's messages move it along: a found opponent locks the way
 * back, a retry or failure opens it again, and the greeting starts the avatar reveal, which is
 * followed by a two-second wait. The joiner ties these steps together: it is disposed if the
 * screen goes before the match opens, and belongs to the match afterwards. Started matches are
 * read from the fixture's games list, except in the last test, which installs the real opener.
 */
#include "MatchmakingFixture.h"

#include <cmath>

#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/screen/FindOpponentScreen.h"
#include "ui/screen/GameScreen.h"

using platform::RoomMessage;

namespace {
// Takes n separate steps of 1/60 s rather than one long one, because the reveal tests below depend
// on exact frame counts.
void frames(int n) {
    for (int i = 0; i < n; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

// A screen kept in history under the matchmaking screen, as the main menu is.
class BelowScreen : public BaseScr {
public:
    void initialize() override { addToHistory = true; }
};
} // namespace

class FindOpponentTest : public MatchmakingTest {
protected:
    // The lower screen must be opened first, or back() would have nothing to return to. The plus
    // flag comes out as adeptMode().
    std::shared_ptr<FindOpponentScreen> open(bool plus = false) {
        screens->open<BelowScreen>();
        screens->open<FindOpponentScreen>(plus);
        return std::dynamic_pointer_cast<FindOpponentScreen>(screens->getCurrentScreen());
    }
    // The first accept() lets the joiner into the lobby; opponentFound there makes it ask for a
    // second room, which the second accept() grants. The returned room is the match room, so later
    // messages must go to it and not to the lobby.
    std::shared_ptr<fake::Room> pair(const std::string& room = "Quick_a") {
        accept()->deliver(opponentFound(room));
        return accept();
    }
    bool below() const { return std::dynamic_pointer_cast<BelowScreen>(screens->getCurrentScreen()) != nullptr; }
    // Gives null both when no popup is open and when the top one is of another type.
    template <class T>
    std::shared_ptr<T> shownPopup() const {
        auto top = popups->current();
        return top ? std::dynamic_pointer_cast<T>(top->popup()) : nullptr;
    }
};

TEST_F(FindOpponentTest, TheLockFollowsOpponentFoundRetryAndMatchLocked) {
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(screens->isGameScreen());
    EXPECT_TRUE(s->backEnabled());
    EXPECT_EQ(s->localView()->nameLabel()->text(), "ann");
    EXPECT_TRUE(s->localView()->cupsVisible());
    EXPECT_EQ(s->opponentView()->nameLabel()->text(), App::_I_().languages->STRINGS().searchingOpponent);
    auto room = pair();
    EXPECT_TRUE(s->locked());
    EXPECT_FALSE(s->backButton()->isEnabled());
    back();  // ignored while locked
    EXPECT_EQ(screens->getCurrentScreen(), s);

    // The joiner goes back to the lobby on this message, which is why pair() can run a second time
    // with another room name.
    room->deliver(RoomMessage("retry"));
    EXPECT_TRUE(s->backEnabled());
    EXPECT_TRUE(s->backButton()->isEnabled());
    auto room2 = pair("Quick_b");
    // The lock is already on from opponentFound; this message must keep it on.
    room2->deliver(RoomMessage("matchLocked"));
    EXPECT_FALSE(s->backEnabled());
    back();
    EXPECT_EQ(screens->getCurrentScreen(), s);
    EXPECT_TRUE(games.empty());
}

TEST_F(FindOpponentTest, BackingOutLeavesTheRoomAndDropsALateGreeting) {
    auto s = open();
    auto lobby = accept();
    auto joiner = s->finder()->joiner();
    back();
    EXPECT_TRUE(below());
    EXPECT_TRUE(joiner->disposed());
    EXPECT_EQ(lobby->disconnects, 1);
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    // The room's messages still on their way reach nobody.
    lobby->deliver(opponentFound("Quick_a"));
    lobby->deliver(welcome({{"table", 0}}, true));
    // Ten seconds is well beyond the 166 frames of the reveal plus the two-second wait, so a start
    // set off by the late greeting would have shown up by now.
    frames(600);
    EXPECT_TRUE(games.empty());
    EXPECT_FALSE(popups->current());
}

TEST_F(FindOpponentTest, OneGameScreenOpensTwoSecondsAfterTheReveal) {
    auto s = open(true);
    EXPECT_TRUE(s->adeptMode());
    auto room = pair();
    // Fetched before the greeting, since the screen lets go of its finder once greeted.
    auto joiner = s->finder()->joiner();
    EXPECT_EQ(service->client().joins.back()->roomData["matchType"], 4);
    room->deliver(welcome({{"table", 1}, {"timeRejoin1", 3000}, {"timeTurnsTotal1", 120}, {"timeTurnsTotal2", 0}},
                          true));
    EXPECT_TRUE(s->greeted());
    EXPECT_FALSE(s->finder());
    EXPECT_FALSE(s->backButton()->isEnabled());
    // The name at once, the cups only once the avatar stops.
    EXPECT_EQ(s->opponentView()->nameLabel()->text(), "bob");
    EXPECT_FLOAT_EQ(s->opponentView()->nameLabel()->alpha(), 1);
    EXPECT_FALSE(s->opponentView()->cupsVisible());
    EXPECT_EQ(s->opponentView()->cupsLabel()->text(), "320");
    // A lost room during the reveal is the match's business, not this screen's.
    room->drop();
    back();
    EXPECT_EQ(screens->getCurrentScreen(), s);
    EXPECT_FALSE(popups->current());

    // The reveal takes 166 frames: after 165 nothing has changed, and the next one shows the cups
    // and begins the wait for the start.
    frames(165);
    EXPECT_FALSE(s->opponentView()->cupsVisible());
    EXPECT_FALSE(s->startPending());
    frames(1);
    EXPECT_TRUE(s->opponentView()->cupsVisible());
    EXPECT_TRUE(s->startPending());
    // 119 frames are about 1.98 s, just short of the wait.
    frames(119);
    EXPECT_TRUE(games.empty());
    frames(2);  // 2 s, and the frame the sums of 1/60 reach it
    ASSERT_EQ(games.size(), 1u);
    // Ten more seconds make sure that the start fires once and does not repeat.
    frames(600);
    EXPECT_EQ(games.size(), 1u);

    const auto& p = *games[0];
    EXPECT_EQ(p.tableType, "table_tournament");
    // The local player is first in this greeting, so the value comes from timeRejoin1.
    EXPECT_EQ(p.opponentTimeout, 3000);
    EXPECT_EQ(p.remoteOrNull, joiner);
    EXPECT_TRUE(p.unlockHonors);
    EXPECT_FALSE(p.catchupData);
    EXPECT_EQ(p.player1->userData, App::_I_().user->userData());
    EXPECT_EQ(p.player1->controlType, PoolGameInitParams::CONTROL_TYPE_LOCAL);
    EXPECT_EQ(p.player2->userData->username, "bob");
    EXPECT_EQ(p.player2->controlType, PoolGameInitParams::CONTROL_TYPE_NETWORK);
    EXPECT_EQ(p.player1->totalTurnTimeLeft, 120);
    EXPECT_TRUE(std::isnan(p.player2->totalTurnTimeLeft));  // 0 gives no total-time clock
    // Once the match is open the screen no longer holds the parameters, and so has no hold on the
    // joiner through them when it closes.
    EXPECT_FALSE(s->gameParams());
    // The joiner now belongs to the match: this screen left it alone.
    EXPECT_FALSE(joiner->disposed());
}

TEST_F(FindOpponentTest, AFailureWhileLockedLiftsTheLockAndItsNoticeGoesBack) {
    auto s = open();
    accept()->deliver(opponentFound("Quick_a"));
    EXPECT_TRUE(s->locked());
    // The last join is the one for the match room, requested after opponentFound and not yet
    // accepted.
    service->fail(service->client().joins.size() - 1);
    EXPECT_TRUE(s->backEnabled());
    auto notice = shownPopup<NotificationPopup>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->titleLabel()->text(), App::_I_().languages->STRINGS().connectionFailed);
    frames(60);
    // The back key closes the notice alone; the way back is open again.
    back();
    frames(60);
    EXPECT_FALSE(popups->current());
    EXPECT_EQ(screens->getCurrentScreen(), s);
    back();
    EXPECT_TRUE(below());
}

TEST_F(FindOpponentTest, ALostRoomBeforeTheGreetingShowsTheDisconnectNoticeWhoseOkGoesBack) {
    auto s = open();
    auto room = pair();
    room->drop();
    auto notice = shownPopup<NotificationPopup>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->titleLabel()->text(), App::_I_().languages->STRINGS().disconnected);
    EXPECT_TRUE(s->backEnabled());
    tap(*notice->okButton());
    frames(60);
    EXPECT_TRUE(below());
    // The notice's button leaves the screen only; it must not quit the application.
    EXPECT_EQ(quits, 0);
}

TEST_F(FindOpponentTest, APendingStartDiesWithTheScreen) {
    auto s = open();
    auto room = pair();
    room->deliver(welcome({{"table", 0}}, false));
    // Four frames past the 166 of the reveal, so the start is pending with about 116 frames still
    // to run.
    frames(170);
    ASSERT_TRUE(s->startPending());
    // Taken from the pending parameters before the purge, so that its disposal can be checked once
    // the screen is gone.
    auto joiner = s->gameParams()->remoteOrNull;
    screens->purge();
    // Longer than the rest of the wait, so a timer that outlived the screen would have opened a
    // match.
    frames(200);
    EXPECT_TRUE(games.empty());
    EXPECT_TRUE(joiner->disposed());
    // The match had begun: its record stays for a rejoin.
    EXPECT_TRUE(App::_I_().rejoin->getSaved());
}

TEST_F(FindOpponentTest, CardsAndBackButtonMirrorForRightToLeft) {
    for (bool farsi : {false, true}) {
        SCOPED_TRACE(farsi ? "farsi" : "english");
        // The language has to be set before open(), because the positions are checked on the newly
        // opened screen without any further layout step.
        if (farsi) setFarsi();
        auto s = open();
        const float mid = static_cast<float>(App::DESIGN_W()) / 2;
        const bool localLeft = s->localView()->x() < mid;
        EXPECT_EQ(localLeft, !farsi);
        EXPECT_EQ(s->opponentView()->x() < mid, farsi);
        // The smaller x is the left card whichever player it shows, so this checks in both
        // directions that its right edge stops CARD_GAP short of the centre.
        EXPECT_FLOAT_EQ(std::min(s->localView()->x(), s->opponentView()->x()) + PlayerView::WIDTH,
                        mid - FindOpponentScreen::CARD_GAP);
        EXPECT_EQ(s->backButton()->x() < mid, !farsi);
        EXPECT_FLOAT_EQ(s->backButton()->y(), 10);
        back();
        // back() only returns to the lower screen; the purge removes that too, so the next pass
        // starts from nothing.
        screens->purge();
    }
}

TEST_F(FindOpponentTest, TheMainMenusOneOnOneButtonsOpenItInTheirMode) {
    for (bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "1-on-1 Plus" : "1-on-1");
        // This local name hides the fixture's open(): here the screen is opened through the main
        // menu's own link, with no lower screen beneath it.
        auto& open = MainMenuLinks::get().open[plus ? MainMenuHost::Target::FindOpponentPlus
                                                    : MainMenuHost::Target::FindOpponent];
        ASSERT_TRUE(open);
        EXPECT_TRUE(open(0));
        auto s = std::dynamic_pointer_cast<FindOpponentScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->adeptMode(), plus);
        screens->purge();
    }
}

TEST_F(FindOpponentTest, TheGreetedMatchIsPlayedOnTheGameScreenWhichTakesTheJoiner) {
    // Replaces the recorder put in by the fixture, so games stays empty here and the result is
    // read from the current screen. The fixture's tear-down clears the hook again.
    MatchScreenHooks::install();  // the application's own game screen opener
    auto s = open();
    auto room = pair();
    auto joiner = s->finder()->joiner();
    room->deliver(welcome({{"table", 2}}, true));
    // 166 frames for the reveal, then 121 for the two-second wait, one more than 120 because sums
    // of 1/60 may fall just short of 2.
    frames(166 + 121);
    auto game = std::dynamic_pointer_cast<GameScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->params());
    EXPECT_EQ(game->params()->remoteOrNull, joiner);
    EXPECT_EQ(game->params()->tableType, "table_purple");
    // The matchmaking screen went with the switch and left the joiner alone.
    EXPECT_TRUE(s->isDisposed());
    EXPECT_FALSE(joiner->disposed());
}
