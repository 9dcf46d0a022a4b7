/*
 * Drives the match HUD through a running match and checks how it reacts. Input comes in three
 * ways: events dispatched on the match, rule values changed through an overlay, and simulated
 * touches. Much of the HUD's state is refreshed once a frame, so tests usually change something,
 * advance some frames and only then look. At 60 frames a second, the frame counts stand for
 * seconds. Tests that need a turn in progress first let the match settle, and the menu and chat
 * tests share helpers that read and tap rows.
 */
#include <cmath>

#include "PoolHudFixture.h"
#include "billiard/PoolGamePhase.h"
#include "billiard/ctrl/PlayerController.h"
#include "data/model/ChatDataModel.h"
#include "data/model/UserDataModel.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "ui/hud/InGameChatItemRenderer.h"
#include "ui/hud/InGameMenuItemRenderer.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

// --- the shot controls follow who may shoot

TEST_F(PoolHudTest, ControlsAreUsableExactlyWhileTheLocalPlayerMayShoot) {
    MatchSetup m;
    m.remoteSecond = true;
    buildHud(m);
    ASSERT_GT(settle(), 0);
    auto rules = overlayRules();
    // Setting the current player in the overlay changes who is on turn without playing a shot. The
    // HUD notices on the next frame, hence the single frame after each change.
    rules->current = 0;
    frames(1);
    EXPECT_TRUE(hud->powerBar().enabled());
    EXPECT_TRUE(hud->preciseAim->enabled());
    EXPECT_TRUE(hud->spinComponent->enabled());
    // The bar shows the controller's power.
    game->localControl->dispatchEventWith("changePower", 0.5);
    frames(1);
    // The controller keeps power in whole steps up to 999: 0.5 * 999 = 499.5 is cut to 499, and
    // the bar shows that step divided by 999 rather than 0.5 itself.
    EXPECT_NEAR(hud->powerBar().power(), 499.0 / 999, 1e-9);
    // The remote opponent on turn: all three go, and come back the same frame.
    rules->current = 1;
    frames(1);
    EXPECT_FALSE(hud->powerBar().enabled());
    EXPECT_FALSE(hud->preciseAim->enabled());
    EXPECT_FALSE(hud->spinComponent->enabled());
    rules->current = 0;
    frames(1);
    EXPECT_TRUE(hud->powerBar().enabled());
    // Outside the aiming phase nothing is usable.
    game->setPhase(PoolGamePhase::WAITING);
    frames(1);
    EXPECT_FALSE(hud->powerBar().enabled());
    game->setPhase(PoolGamePhase::AIMING);
    frames(1);
    EXPECT_TRUE(hud->powerBar().enabled());
}

// Calls the bar's callbacks directly, without touches. Dragging must post only the power and
// releasing only the shot, so the recorded list shows both the order and that neither is posted
// twice.
TEST_F(PoolHudTest, TheBarsHooksPostPowerAndTheShot) {
    buildHud();
    ASSERT_GT(settle(), 0);
    frames(1);
    std::vector<std::string> posts;
    for (const char* e : {"changePower", "playShot"})
        game->localControl->addEventListener(e, [&posts, e](platform::Event&) { posts.push_back(e); });
    hud->powerBar().callbacks.onDrag(0.7);
    // 0.7 * 999 = 699.3, cut to 699.
    EXPECT_EQ(game->currentPlayer().ctrl().selectedPower(), 699);
    hud->powerBar().callbacks.onRelease();
    EXPECT_EQ(posts, (std::vector<std::string>{"changePower", "playShot"}));
    EXPECT_TRUE(game->phase().isOngoingShot());
}

// --- notices at the turn start

struct NoticeCase {
    // One turn start and the notices it should add. The foul flag decides whether a foul is
    // present at all, the type points to one of the shared turn kinds, and the notices are listed
    // in the order they are added.
    const char* name;
    bool farsi;
    bool foul;
    const TurnType* type;
    std::vector<std::string> notices;
};
class TurnNotices : public PoolHudTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(TurnNotices, FoulAndTurnKindInTheLanguagesOrder) {
    const auto& c = GetParam();
    if (c.farsi) setFarsi();
    buildHud();
    ASSERT_GT(settle(), 0);
    auto rules = overlayRules();
    rules->current = 1;  // Bob on turn, Ava fouled
    rules->faul = c.foul ? std::make_shared<Faul>(" fouled: X") : nullptr;
    rules->type = c.type;
    // Settling the match may already have logged notices, so the ones from this event are read
    // from the old size onwards.
    const auto before = hud->messages->msgList().size();
    game->dispatchEventWith("onTurnStarted");
    std::vector<std::string> got;
    for (std::size_t i = before; i < hud->messages->msgList().size(); ++i)
        got.push_back(hud->messages->msgList()[i].text);
    EXPECT_EQ(got, c.notices);
}

// The foul names the player who is not on turn, the turn kind the one who is. English puts the
// name first and Farsi puts it last, which is why the foul text's leading space opens the Farsi
// line. An ordinary turn without a foul adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnNotices,
    ::testing::Values(
        NoticeCase{"FoulThenInHand", false, true, &TurnType::IN_HAND,
                   {"Ava fouled: X", "Bob has the cue ball in hand"}},
        NoticeCase{"Breaking", false, false, &TurnType::BREAKING, {"Bob is breaking"}},
        NoticeCase{"NormalTurnSaysNothing", false, false, &TurnType::NORMAL, {}},
        NoticeCase{"FarsiTextFirst", true, true, &TurnType::IN_HAND,
                   {" fouled: XAva", Strings::farsi().hasCueBallInHand + "Bob"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the Solids / Stripes label

TEST_F(PoolHudTest, TheGroupLabelShowsOnceRisesAndFades) {
    buildHud();
    ASSERT_GT(settle(), 0);
    auto rules = overlayRules();
    // An empty group means that the balls are not shared out yet, so this turn start shows no
    // label. The label appears at the first turn start that finds balls in the group.
    rules->groups[0] = std::vector<int>{};
    game->dispatchEventWith("onTurnStarted");
    EXPECT_FALSE(hud->ballsDistributedLabel->visible());
    rules->groups[0] = std::vector<int>{9, 10, 11, 12, 13, 14};
    game->dispatchEventWith("onTurnStarted");
    ASSERT_TRUE(hud->ballsDistributedLabel->visible());
    EXPECT_EQ(hud->ballsDistributedLabel->text(), "You are Stripes!");
    const float y0 = hud->ballsDistributedLabel->y();
    EXPECT_FLOAT_EQ(y0, 360);
    EXPECT_FLOAT_EQ(hud->ballsDistributedLabel->x(), 640);
    frames(90);  // 1.5 s
    // Half the time has passed but only an eighth of the opacity is gone: 0.5 cubed is 0.125. The
    // fade starts slowly, while the rise is even, at 40 units a second.
    EXPECT_NEAR(hud->ballsDistributedLabel->alpha(), 1 - 0.125, 0.01);
    EXPECT_NEAR(y0 - hud->ballsDistributedLabel->y(), 1.5 * 40, 0.5);
    // This makes 181 frames in all, just past 3 s.
    frames(91);
    EXPECT_FALSE(hud->ballsDistributedLabel->visible());
    // A later growth of the list shows nothing.
    rules->groups[0] = std::vector<int>{};
    game->dispatchEventWith("onTurnStarted");
    rules->groups[0] = std::vector<int>{1, 2, 3};
    game->dispatchEventWith("onTurnStarted");
    // Emptying and refilling the group looks like a fresh distribution, yet the label has had its
    // one showing.
    EXPECT_FALSE(hud->ballsDistributedLabel->visible());
}

// --- waiting for the opponent

struct WaitCase {
    // One combination of connection, turn and phase, with the waiting flag it should give.
    const char* name;
    bool offline;
    int onTurn;  // player index; player 2 plays from afar
    const PoolGamePhase* phase;
    bool waiting;
};
class WaitingFormula : public PoolHudTest, public ::testing::WithParamInterface<WaitCase> {};

// Connection, turn and phase are all set before the single frame, as the flag is worked out from
// the three together.
TEST_P(WaitingFormula, WhenTheMatchWaitsOnTheOtherSide) {
    const auto& c = GetParam();
    MatchSetup m;
    m.remoteSecond = true;
    buildHud(m);
    ASSERT_GT(settle(), 0);
    auto rules = overlayRules();
    rules->current = c.onTurn;
    hud->setOpponentOffline(c.offline);
    game->setPhase(*c.phase);
    frames(1);
    EXPECT_EQ(hud->waitingForOpponentFlag, c.waiting);
    EXPECT_FALSE(hud->waitingForOpponentLabelFlag);  // the turn start pushed the countdown an hour away
}

// Online, the match waits only while the room decides. Offline, it waits on the opponent's turn
// and also in the idle phase, even with the local player on turn. Before the rack and after the
// end it does not wait, although the opponent is offline and on turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitingFormula,
    ::testing::Values(WaitCase{"OfflineOnTheirTurn", true, 1, &PoolGamePhase::AIMING, true},
                      WaitCase{"OfflineOnMyTurn", true, 0, &PoolGamePhase::AIMING, false},
                      WaitCase{"OfflineBeforeTheFirstTurn", true, 0, &PoolGamePhase::IDLE, true},
                      WaitCase{"OnlineWhileTheRoomRules", false, 0, &PoolGamePhase::WAITING, true},
                      WaitCase{"OnlineOnTheirTurn", false, 1, &PoolGamePhase::AIMING, false},
                      WaitCase{"OfflineButOver", true, 1, &PoolGamePhase::GAME_OVER, false},
                      WaitCase{"OfflineBeforeTheRack", true, 1, &PoolGamePhase::PRE_RACK, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolHudTest, AnAbsentOpponentsCountdown) {
    MatchSetup m;
    m.remoteSecond = true;
    buildHud(m);
    ASSERT_GT(settle(), 0);
    auto rules = overlayRules();
    rules->current = 1;
    game->turnTimer.stop();  // no turn ends while the opponent is away
    hud->setOpponentOffline(true);
    hud->setOpponentTimeout(60000);
    // Two frames more than 4 s, so that rounding in the summed frame times cannot leave the box
    // just short of its delay.
    frames(4 * 60 + 2);
    EXPECT_TRUE(hud->waitingForOpponentMsg->visible()) << "the box after 4 s";
    EXPECT_FALSE(hud->waitingForOpponentLabel->visible());
    int n = 4 * 60 + 2;
    // The loop finds the exact frame on which the countdown appears. The limit of 1200 frames, or
    // 20 s, keeps it from running forever if the flag never comes.
    while (!hud->waitingForOpponentLabelFlag && n < 20 * 60) {
        frames(1);
        ++n;
    }
    // The timeout was 60 s, so 14.5 s must pass: 870 frames, give or take one.
    EXPECT_NEAR(n, (60 - 45.5) * 60, 1) << "the countdown shows from 45.5 s left";
    EXPECT_FALSE(hud->waitingForOpponentMsg->visible());
    EXPECT_NEAR(hud->waitingForOpponentLabel->alpha(), 0.03, 1e-4);
    EXPECT_EQ(hud->waitingForOpponentLabel->text(), Strings::english().waitingForOpponentDevice + "\n45");
    // The first frame brought the label to 0.03. At that rate it is full after 34 frames, so 40
    // more are enough, and the value must stop at 1.
    frames(40);
    EXPECT_FLOAT_EQ(hud->waitingForOpponentLabel->alpha(), 1);
    // Whole seconds toward zero; past the deadline a single space.
    for (auto [ms, text] : std::vector<std::pair<int, std::string>>{{45900, "45"}, {700, "0"}, {-400, "0"}, {-1400, " "}}) {
        // The seconds are cut toward zero, so -400 ms still gives 0, while -1400 ms gives -1 and
        // shows as a space. The frame that follows takes some 17 ms more off, which changes none
        // of these results.
        hud->setOpponentTimeout(ms);
        frames(1);
        EXPECT_EQ(hud->waitingForOpponentLabel->text(), Strings::english().waitingForOpponentDevice + "\n" + text);
    }
    // Back online: the label fades out in ten frames.
    hud->setOpponentOffline(false);
    frames(9);
    EXPECT_TRUE(hud->waitingForOpponentLabel->visible());
    frames(1);
    EXPECT_FALSE(hud->waitingForOpponentLabel->visible());
}

TEST_F(PoolHudTest, SlowConnectionIconOnlyWithARoom) {
    buildHud({}, 1280, 720, true);
    frames(1);
    // Having a room is not enough: the icon stays hidden until the room reports a slow connection.
    EXPECT_FALSE(hud->slowConnectionIcon->visible());
    room->slow = true;
    frames(1);
    EXPECT_TRUE(hud->slowConnectionIcon->visible());
    EXPECT_NEAR(hud->slowConnectionIcon->width(), 0.08 * 1280, 0.01);
    const auto c = centre(bounds(*hud->slowConnectionIcon));
    EXPECT_NEAR(c.x, 640, 0.5);
    // 0.42 * 720 = 302.4, placed at the whole pixel 302.
    EXPECT_NEAR(c.y, std::round(0.42 * 720), 0.5);
}

// --- menu

class MenuTest : public PoolHudTest {
protected:
    // Reads the texts the rows really show, after forcing the list to build them. The cast is
    // unchecked, so this works only on a list whose rows are menu item renderers.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        hud->inGameMenu->validate();
        for (auto& r : hud->inGameMenu->activeRenderers())
            out.push_back(std::static_pointer_cast<InGameMenuItemRenderer>(r)->row()->text()->text());
        return out;
    }
    // Leaves the loop as soon as the row is tapped, because a tap can close the menu and destroy
    // the list being walked. If no row matches, FAIL ends this helper but not the test.
    void tapRow(int index) {
        hud->inGameMenu->validate();
        for (auto& r : hud->inGameMenu->activeRenderers())
            if (r->index() == index) return tap(*r);
        FAIL() << "no row " << index;
    }
};

TEST_F(MenuTest, ItemsActAndTheQualityRowCyclesInPlace) {
    buildHud();
    tap(*hud->menuBtn);
    ASSERT_TRUE(hud->inGameMenu);
    ASSERT_TRUE(hud->modalWall);
    EXPECT_EQ(rows(), (std::vector<std::string>{"TAP TO AIM OFF", "CHAT ON", "Rotate Power Bar",
                                                "High Graphics Quality", "Exit"}));
    // It hangs below the menu button, on the leading edge.
    const auto b = bounds(*hud->inGameMenu);
    EXPECT_NEAR(b.x, 0, 1);
    EXPECT_NEAR(b.y, hud->menuBtn->y() + std::floor(hud->menuBtn->height() / 2), 1);
    auto& prefs = *App::_I_().preferences;
    // The quality starts at 0, so three taps on the same row give 1, 2 and 0 again.
    for (int expected : {1, 2, 0}) {
        tapRow(3);
        frames(1);
        EXPECT_EQ(prefs.graphicsQuality(), expected);
        ASSERT_TRUE(hud->inGameMenu) << "the quality row keeps the menu open";
    }
    // The size is asserted before a row is indexed, since a shorter list would make the access
    // invalid.
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(rows()[3], "High Graphics Quality");
    tapRow(1);
    EXPECT_TRUE(prefs.chatMuted());
    EXPECT_FALSE(hud->inGameMenu);
    EXPECT_FALSE(hud->modalWall);
    tap(*hud->menuBtn);
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(rows()[1], "CHAT OFF");
    tapRow(0);
    EXPECT_EQ(tapToAimCalls, 1);
    tap(*hud->menuBtn);
    tapRow(2);
    EXPECT_EQ(prefs.powerBarOrientation(), 1);
    // Six rows have been tapped by now: quality three times, then chat, aiming and rotation. The
    // count is a lower bound, so clicks from the menu button may add to it.
    EXPECT_GE(recSounds->count("playButtonClick"), 6);
    // A touch on the wall closes it.
    tap(*hud->menuBtn);
    ASSERT_TRUE(hud->modalWall);
    // The point lies well away from the menu, which hangs at the top left, so the touch lands on
    // the wall behind it.
    stage->injectTouch(platform::TouchPhase::Began, 0, 900, 500);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 900, 500);
    EXPECT_FALSE(hud->inGameMenu);
    EXPECT_FALSE(hud->modalWall);
}

TEST_F(MenuTest, FarsiMenuHangsFromTheTopRight) {
    setFarsi();
    buildHud();
    tap(*hud->menuBtn);
    ASSERT_TRUE(hud->inGameMenu);
    EXPECT_NEAR(bounds(*hud->inGameMenu).right(), 1280, 1);
}

// --- surrender

TEST_F(MenuTest, SurrenderPromptOpensClosesAndSurrenders) {
    buildHud();
    auto popups = PopupController::instance();
    hud->tryQuit();
    ASSERT_TRUE(hud->exitAlert);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(hud->exitAlert));
    hud->tryQuit();  // a second call closes it
    // The popup needs time to close; the HUD's pointer and the popup stack are checked once it has
    // gone.
    run(1);
    EXPECT_FALSE(hud->exitAlert);
    EXPECT_TRUE(popups->stack().empty());

    // The menu's Exit opens it too; OK takes the back key off, then surrenders.
    tap(*hud->menuBtn);
    tapRow(4);
    ASSERT_TRUE(hud->exitAlert);
    run(1);
    tap(*hud->exitAlert->okButton());
    // Confirming acts in two steps: the back key handler is removed at once, but the screen goes
    // back only after the prompt has closed.
    EXPECT_EQ(backRemovals, 1);
    EXPECT_EQ(screensDouble->backs, 0) << "not before the prompt has gone";
    run(1);
    EXPECT_EQ(screensDouble->backs, 1);
}

TEST_F(PoolHudTest, MatchEndClosesThePromptAndLaterQuitsDoNothing) {
    buildHud();
    hud->tryQuit();
    ASSERT_TRUE(hud->exitAlert);
    // The end of the match drops the HUD's pointer at once, while the popup itself leaves the
    // stack a little later. From then on, asking to quit opens nothing.
    game->onMatchOver();
    EXPECT_FALSE(hud->exitAlert);
    run(1);
    EXPECT_TRUE(PopupController::instance()->stack().empty());
    hud->tryQuit();
    EXPECT_FALSE(hud->exitAlert);
    EXPECT_EQ(screensDouble->backs, 0);
}

TEST_F(PoolHudTest, APromptThatOutlivesItsHudOnlyCloses) {
    buildHud();
    hud->tryQuit();
    // This copy keeps the prompt alive after the HUD has let go of it. Its OK handler then runs
    // with both HUD and match gone, so it must not reach for either: the popup closes and no
    // surrender follows.
    auto prompt = hud->exitAlert;
    ASSERT_TRUE(prompt);
    run(1);
    hud->dispose();
    hud.reset();
    game->dispose();
    game.reset();  // the screen went, and the match with it
    tap(*prompt->okButton());
    run(1);
    EXPECT_TRUE(PopupController::instance()->stack().empty());
    EXPECT_EQ(backRemovals, 0);
    EXPECT_EQ(screensDouble->backs, 0);
}

// --- quick chat and bubbles

class ChatHudTest : public MenuTest {
protected:
    // The base set-up runs first, then the phrases are added to the configuration and to the
    // player's list, before any test builds its HUD.
    void SetUp() override {
        MenuTest::SetUp();
        App& app = App::_I_();
        auto add = [&](std::uint32_t id, const std::string& text) {
            auto c = std::make_shared<ChatDataModel>();
            c->id = id;
            // The keyword lookup decides the kind of phrase: a result makes it an emoji, and null
            // makes it plain text. The text is stored for plain phrases only.
            c->emojiconfig = EmojiKeyWords::getTextureIdByKeyword(text);
            c->isEmoji = c->emojiconfig != nullptr;
            if (!c->isEmoji) c->text = text;
            app.config->chats[id] = c;
        };
        add(1, "Hi!");
        add(2, "#e2#");
        add(3, "Good game");
        // The ids are deliberately out of order and include 99, which has no entry, so the tests
        // can see that the player's order is kept and that the unknown id is dropped.
        app.user->userData()->chats = {3, 99, 2, 1};
    }
};

TEST_F(ChatHudTest, ListsBubblesAndTheCoolDown) {
    buildHud({}, 1280, 720, true);
    ASSERT_TRUE(hud->chatBtn);
    tap(*hud->chatBtn);
    ASSERT_TRUE(hud->emojiChatList);
    ASSERT_TRUE(hud->chatList);
    // Of the player's ids, 2 is an emoji, while 3 and 1 are text.
    EXPECT_EQ(hud->emojiChatList->itemCount(), 1u);
    EXPECT_EQ(hud->chatList->itemCount(), 2u);  // 99 is not in the configuration
    // Both stand on the bottom edge, emoji list first, beside the chat button.
    const auto e = bounds(*hud->emojiChatList), t = bounds(*hud->chatList);
    EXPECT_NEAR(e.bottom(), 720 - 10, 1);
    EXPECT_NEAR(t.bottom(), 720 - 10, 1);
    EXPECT_GT(e.x, bounds(*hud->chatBtn).right() - 1);
    EXPECT_GT(t.x, e.right());
    // A text row sends its phrase.
    hud->chatList->validate();
    auto row = hud->chatList->activeRenderers().at(0);
    // The first row is phrase 3, because the list follows the player's order and not the ids.
    EXPECT_EQ(std::static_pointer_cast<InGameChatItemRenderer>(row)->id, 3);
    tap(*row);
    EXPECT_FALSE(hud->chatList);
    EXPECT_FALSE(hud->modalWall);
    ASSERT_TRUE(hud->myChatBubble);
    EXPECT_FALSE(hud->chatBtn->isEnabled());
    frames(1);
    const float s = 1;
    EXPECT_NEAR(hud->myChatBubble->x(), hud->header->x() + 33 * s, 0.01);
    EXPECT_NEAR(hud->myChatBubble->y(), 104 * s, 0.01);
    // With the frame before, 120 frames or 2 s have passed and the button is still off. Two frames
    // later it is back on.
    frames(119);
    EXPECT_FALSE(hud->chatBtn->isEnabled());
    frames(2);
    EXPECT_TRUE(hud->chatBtn->isEnabled());
    // The bubble goes 4 s after its message, and the side makes a new one next time.
    frames(4 * 60);
    EXPECT_FALSE(hud->myChatBubble);
}

TEST_F(ChatHudTest, OpponentsPhrasesAndTheMute) {
    buildHud({}, 1280, 720, true);
    game->dispatchEventWith("chatReceive", 2);
    ASSERT_TRUE(hud->opponentChatBubble);
    EXPECT_TRUE(hud->opponentChatBubble->isEmoji());
    EXPECT_TRUE(hud->opponentChatBubble->isInvert());
    frames(1);
    // 16:9: an emoji bubble stands beside the header, right of it.
    EXPECT_NEAR(hud->opponentChatBubble->x(), hud->header->x() + 800 + 1, 0.01);
    EXPECT_NEAR(hud->opponentChatBubble->y(), 0, 0.01);
    auto first = hud->opponentChatBubble;
    // The second phrase comes after 1 s, while the first bubble is still up, so the HUD can reuse
    // it.
    frames(60);
    game->dispatchEventWith("chatReceive", 1);
    EXPECT_EQ(hud->opponentChatBubble, first) << "a second phrase reuses the bubble";
    App::_I_().preferences->setChatMuted(true);
    // 5 s outlasts the bubble's 4 s, so the next check starts with no bubble and shows that a
    // muted phrase makes none.
    frames(5 * 60);
    EXPECT_FALSE(hud->opponentChatBubble);
    game->dispatchEventWith("chatReceive", 1);
    EXPECT_FALSE(hud->opponentChatBubble);
    // Muted chat still lets the player send, and a phrase the configuration
    // lacks still starts the cool-down.
    game->sendChat(77);
    EXPECT_FALSE(hud->myChatBubble);
    EXPECT_FALSE(hud->chatBtn->isEnabled());
}

// --- spin overlay

TEST_F(PoolHudTest, SpinOverlayGrowsSetsTheSpinAndShrinksBack) {
    buildHud();
    ASSERT_GT(settle(), 0);
    frames(1);
    tap(*hud->spinComponent);
    ASSERT_TRUE(hud->spinSelector);
    ASSERT_TRUE(hud->modalWall);
    // The overlay opens at a sixth of its size, grows to full size and ends centred on the stage.
    EXPECT_NEAR(hud->spinSelector->scaleX(), 0.16667, 1e-4);
    frames(20);
    EXPECT_FLOAT_EQ(hud->spinSelector->scaleX(), 1);
    EXPECT_FLOAT_EQ(hud->spinSelector->x(), 640);
    EXPECT_FLOAT_EQ(hud->spinSelector->y(), 360);
    // A touch on the selector's right half sets side spin on the player on turn.
    const auto b = bounds(*hud->spinSelector->bg());
    // 0.8 of the width lies 0.6 of the way from the middle to the right edge, which leaves room
    // above the 0.3 expected below. The height is the middle, so the touch is purely sideways.
    const float x = b.x + b.width * 0.8f, y = b.y + b.height / 2;
    stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
    stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    EXPECT_GT(game->currentPlayer().ctrl().SPIN().x, 0.3);
    EXPECT_NEAR(hud->spinComponent->getSpin().x, game->currentPlayer().ctrl().SPIN().x, 1e-9);
    // The end of the touch closed it: it shrinks back and takes the wall with it.
    frames(20);
    EXPECT_FALSE(hud->spinSelector);
    EXPECT_FALSE(hud->modalWall);
    // A touch on the wall closes it the same way.
    tap(*hud->spinComponent);
    // The overlay is given time to grow before the wall is touched, so closing starts from its
    // full size.
    frames(20);
    stage->injectTouch(platform::TouchPhase::Began, 0, 100, 600);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 100, 600);
    frames(20);
    EXPECT_FALSE(hud->modalWall);
}

// --- disposal

TEST_F(PoolHudTest, DisposalLeavesTheMatchAndItsClock) {
    buildHud();
    const auto turnListeners = game->listenerCount("onTurnStarted");
    // The menu is left open on purpose, so that disposal also has to cope with an open list and
    // its wall.
    tap(*hud->menuBtn);
    hud->dispose();
    // The turn start may have other listeners, so its count need only drop. For sent chat, none
    // may remain.
    EXPECT_LT(game->listenerCount("onTurnStarted"), turnListeners);
    EXPECT_EQ(game->listenerCount("chatSend"), 0u);
    EXPECT_EQ(hud->context, nullptr);
    settle();
    frames(10);  // nothing reaches the disposed HUD
    hud.reset();
}
} // namespace
