/*
 * Runs the match header against a real headless match and checks its layout, clocks, turn dial,
 * ball icons, taps and listeners. The fixture starts the match first, since the header is
 * initialized from it, and then puts the header on the screen layer. State reaches the header in
 * two ways: through events the match dispatches, such as onTurnStarted, and through the update
 * call that run makes after each clock frame. Column 0 is the leading side, where the local player
 * stands, which need not be the match's player 0.
 */
#include <cmath>

#include "HudFixture.h"
#include "ui/hud/HUDHeader.h"
#include "ui/hud/MatchViews.h"

namespace {

class HeaderTest : public HudTest {
protected:
    // The header is disposed while its match still exists, because the base TearDown disposes the
    // match. The shared MatchViews are cleared too: a test may have left a callback there that
    // refers to its own local variables.
    void TearDown() override {
        if (header) header->dispose();
        header.reset();
        MatchViews::current() = {};
        HudTest::TearDown();
    }
    // The match is initialized here but startGame is not called, so a test can look at the header
    // before the first turn and start play itself.
    void build(const MatchSetup& m = {}) {
        startMatch(m);
        header = HUDHeader::create();
        header->initialize(*game);
        screenLayer->addChild(header);
    }
    // Frames with the HUD's per-frame call of the header.
    void run(int n) {
        // The clock moves before the header updates, so the header reads timers that already
        // include this frame.
        for (int i = 0; i < n; ++i) {
            frames(1);
            header->update();
        }
    }
    std::shared_ptr<HUDHeader> header;
};

// Farsi swaps the two starting positions rather than reversing the slots: they run rightwards in
// both languages, from 101 to 101 + 6 * 35 = 311 and from 461 to 671. Avatars and names mirror
// across the 800 width, as in 800 - 226 = 574.
struct SideCase {
    const char* name;
    bool farsi;
    bool remoteFirst;
    int playerOneIndex;
    float leadingAvatarX, trailingAvatarX;
    float leadingNameX, trailingNameX;
    float leadingSlot0, trailingSlot0;
    const char* leadingName;
};

class HeaderSides : public HeaderTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(HeaderSides, LocalPlayerLeadsAndEveryColumnMirrors) {
    const SideCase& c = GetParam();
    if (c.farsi) setFarsi();
    MatchSetup m;
    m.remoteFirst = c.remoteFirst;
    build(m);
    EXPECT_EQ(header->playerOneIndex, c.playerOneIndex);
    EXPECT_EQ(header->playerTwoIndex, 1 - c.playerOneIndex);
    EXPECT_FLOAT_EQ(header->avatar(0)->x(), c.leadingAvatarX);
    EXPECT_FLOAT_EQ(header->avatar(1)->x(), c.trailingAvatarX);
    // Each avatar hangs from its outer edge.
    const float aw = header->avatar(0)->texture()->width();
    // An avatar at x 0 has its pivot on its left edge and one at x 800 on its right edge, so both
    // lie inside the header.
    EXPECT_FLOAT_EQ(header->avatar(0)->pivotX(), c.leadingAvatarX == 0 ? 0 : aw);
    EXPECT_FLOAT_EQ(header->nameLabel(0)->x(), c.leadingNameX);
    EXPECT_FLOAT_EQ(header->nameLabel(1)->x(), c.trailingNameX);
    EXPECT_FLOAT_EQ(header->nameLabel(0)->y(), 40);
    EXPECT_EQ(header->nameLabel(0)->text(), c.leadingName);
    ASSERT_EQ(header->pBallsHolders(0).size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(header->pBallsHolders(0)[i]->x(), c.leadingSlot0 + 35 * i);
        EXPECT_FLOAT_EQ(header->pBallsHolders(1)[i]->x(), c.trailingSlot0 + 35 * i);
        EXPECT_FLOAT_EQ(header->pBallsHolders(0)[i]->y(), 70);
    }
    // The badges stand under the avatars, centred on them.
    const float h = std::trunc(header->avatar(0)->width() / 2);
    EXPECT_FLOAT_EQ(header->cupsBadge(0)->x(), c.leadingAvatarX == 0 ? h : 800 - h);
    EXPECT_FLOAT_EQ(header->width(), 800);
    EXPECT_FLOAT_EQ(header->height(), 94);
    header->updateScaleFactor(0.5);
    EXPECT_FLOAT_EQ(header->width(), 400);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderSides,
    ::testing::Values(SideCase{"English", false, false, 0, 0, 800, 226, 574, 101, 461, "Ava"},
                      SideCase{"Farsi", true, false, 0, 800, 0, 574, 226, 461, 101, "Ava"},
                      SideCase{"EnglishLocalSecond", false, true, 1, 0, 800, 226, 574, 101, 461, "Bob"},
                      SideCase{"FarsiLocalSecond", true, true, 1, 800, 0, 574, 226, 461, 101, "Bob"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderTest, MatchClocksCountWholeSecondsAndLatchRed) {
    MatchSetup m;
    m.total1 = m.total2 = 300;
    build(m);
    // The labels do not exist until the match starts, even though both totals are already set.
    EXPECT_FALSE(header->clockLabel(0));
    game->startGame();
    ASSERT_TRUE(header->clockLabel(0) && header->clockLabel(1));
    EXPECT_EQ(header->clockLabel(0)->text(), "0:05:00");
    EXPECT_EQ(header->clockLabel(1)->text(), "0:05:00");
    // With clocks shown the name stands at 50 instead of 40.
    EXPECT_FLOAT_EQ(header->nameLabel(0)->y(), 50);
    ASSERT_GT(settle(), 0);
    const int onTurn = game->rules->currentPlayerIndex();
    // The rules give a match player index, while the header's accessors take a column, so the
    // index has to be translated first.
    const int side = onTurn == header->playerOneIndex ? 0 : 1;
    // 61 frames are about 1.02 s, enough to take one second off the clock of the player on turn.
    // The other clock keeps its starting text, which is still in the longer form with hours.
    run(61);
    EXPECT_EQ(header->clockLabel(side)->text(), "04:59");
    EXPECT_EQ(header->clockLabel(1 - side)->text(), "0:05:00");

    Timeout* t = game->players[static_cast<std::size_t>(onTurn)]->totalTimeout();
    // One frame later 31.2 has become about 31.18 and is still yellow; 30.2 becomes about 30.18
    // and is red, so the change falls between the two.
    t->setTimeLeft(31.2);
    run(1);
    EXPECT_EQ(header->clockLabel(side)->textFormat().color, UITheme::TEXT_FORMAT_25_YELLOW.color);
    t->setTimeLeft(30.2);
    run(1);
    EXPECT_EQ(header->clockLabel(side)->text(), "00:30");
    EXPECT_EQ(header->clockLabel(side)->textFormat().color, UITheme::TEXT_FORMAT_25_RED.color);
    // The room gives more time later: the clock stays red.
    t->setTimeLeft(100.2);
    run(1);
    EXPECT_EQ(header->clockLabel(side)->text(), "01:40");
    EXPECT_EQ(header->clockLabel(side)->textFormat().color, UITheme::TEXT_FORMAT_25_RED.color);
    EXPECT_TRUE(side == 0 ? header->isTimerOneRed : header->isTimerTwoRed);
}

TEST_F(HeaderTest, NoTotalTimesNoClocks) {
    // The default setup leaves both total times NaN, which stands for a match without total
    // clocks.
    build();
    game->startGame();
    settle();
    run(5);
    EXPECT_FALSE(header->clockLabel(0));
    EXPECT_FALSE(header->clockLabel(1));
    EXPECT_FLOAT_EQ(header->nameLabel(0)->y(), 40);
}

TEST_F(HeaderTest, DialStaysStillBeforeTheFirstTurnAndWarnsInItsLastQuarter) {
    build();
    // Before the first turn the turn timer has never run: its ratio is NaN.
    ASSERT_TRUE(std::isnan(game->turnTimer.timeLeftRatio()));
    // Only the header is updated here, with no clock frames, so the NaN ratio is all the dial has
    // to work from. It must not reach the rotation or the label.
    for (int i = 0; i < 3; ++i) header->update();
    auto dial = header->turnTimeBar();
    EXPECT_EQ(dial->phase(), TurnTimer::PHASE_OFF);
    EXPECT_FLOAT_EQ(dial->bar()->rotation(), 0);
    EXPECT_EQ(dial->label()->text(), "0");
    EXPECT_EQ(recSounds->count("playTimerEnd"), 0);
    EXPECT_LT(dial->alpha(), 1);

    game->startGame();
    ASSERT_GT(settle(), 0);
    run(30);
    EXPECT_GT(dial->alpha(), 0.95);  // aiming: faded in
    const double total = game->turnTimer.total();
    ASSERT_GT(total, 0);
    // A fifth of the total lies inside the last quarter, so a single update is enough to change
    // the phase and colour and start the sound.
    game->turnTimer.setTimeLeft(total * 0.2);
    run(1);
    EXPECT_EQ(dial->phase(), TurnTimer::PHASE_CRITICAL);
    EXPECT_EQ(dial->bar()->color(), TurnTimer::COLOR_CRITICAL);
    EXPECT_EQ(recSounds->count("playTimerEnd"), 1);
    // The label rounds up, so 5.98 seconds left would show as 6.
    EXPECT_EQ(dial->label()->text(), std::to_string(static_cast<int>(std::ceil(game->turnTimer.timeLeftSeconds()))));
    // The shot stops the timer, and with it the warning.
    shoot(0.5);
    run(1);
    EXPECT_FALSE(dial->isRunning());
    EXPECT_GE(recSounds->count("stopTimerEnd"), 1);
    EXPECT_EQ(dial->label()->text(), "0");
}

TEST_F(HeaderTest, TurnHighlightAndDialDirection) {
    for (bool farsi : {false, true}) {
        SCOPED_TRACE(farsi ? "Farsi" : "English");
        if (farsi) setFarsi();
        // The second pass replaces a live header and match, so both are disposed before build
        // overwrites the pointers, the header first because it listens to the match.
        if (header) header->dispose();
        if (game) game->dispose();
        build();
        // The dial's direction depends on both side and language: the leading player's turn gives
        // 1 in English and -1 in Farsi, and the trailing player's turn gives the opposite sign.
        const int o = farsi ? -1 : 1;
        header->setPlayerTurn(true);
        EXPECT_FLOAT_EQ(header->avatar(0)->alpha(), 1);
        EXPECT_FLOAT_EQ(header->avatar(1)->alpha(), 0.1f);
        EXPECT_FLOAT_EQ(header->pBallsHolders(1)[0]->alpha(), 0.2f);
        EXPECT_EQ(header->turnTimeBar()->orientation, o);
        header->setPlayerTurn(false);
        EXPECT_FLOAT_EQ(header->avatar(0)->alpha(), 0.1f);
        EXPECT_FLOAT_EQ(header->cupsBadge(0)->alpha(), 0.1f);
        EXPECT_FLOAT_EQ(header->nameLabel(1)->alpha(), 1);
        EXPECT_EQ(header->turnTimeBar()->orientation, -o);
        EXPECT_EQ(header->playerOnTurnIndex, 1);
    }
}

TEST_F(HeaderTest, GroupIconsAppearFadeAndCloseUp) {
    build();
    game->startGame();
    auto rules = overlayRules();
    rules->groups[0] = std::vector<int>{1, 2, 3, 4, 5};
    rules->groups[1] = std::vector<int>{9, 10, 11, 12, 13, 14, 15};
    // The overlay only changes what the rules answer; the header takes up the new lists when this
    // event arrives.
    game->dispatchEventWith("onTurnStarted");
    ASSERT_EQ(header->pBallsImgsMap(0).size(), 5u);
    ASSERT_EQ(header->pBallsImgsMap(1).size(), 7u);
    // Icons sit 2 to the right of their slots, so ball 3, third in the list, stands at 103 + 35 *
    // 2 = 173.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(header->pBallsImgsMap(0).at(i + 1)->x(), 103 + 35 * i);
    EXPECT_FLOAT_EQ(header->pBallsImgsMap(1).at(9)->x(), 463);

    // A reference is kept because the map drops the icon at once, while the icon itself stays on
    // the header until its fade ends.
    auto three = header->pBallsImgsMap(0).at(3);
    rules->groups[0] = std::vector<int>{1, 2, 4, 5};
    game->dispatchEventWith("onTurnStarted");
    EXPECT_EQ(header->pBalls(0), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(header->pBallsImgsMap(0).count(3), 0u);
    EXPECT_EQ(three->parent(), header.get());  // still fading
    frames(50);                                // 0.83 s: faded and gone
    EXPECT_EQ(three->parent(), nullptr);
    EXPECT_FLOAT_EQ(header->pBallsImgsMap(0).at(4)->x(), 103 + 35 * 3);  // not yet closed up
    frames(12);                                                           // past one second
    const std::vector<int> left{1, 2, 4, 5};
    // After closing up, the spacing is 34.6 rather than 35: ball 4 moves from 208 to 103 + 34.6 *
    // 2 = 172.2.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(header->pBallsImgsMap(0).at(left[i])->x(), 103 + 34.6 * i, 1e-4);

    // Same lengths: nothing changes.
    rules->groups[1] = std::vector<int>{9, 10, 11, 12, 13, 14, 15};
    game->dispatchEventWith("onTurnStarted");
    EXPECT_EQ(header->pBallsImgsMap(1).size(), 7u);
}

TEST_F(HeaderTest, AvatarTapOpensThatPlayersProfile) {
    build();
    std::vector<std::string> opened;
    MatchViews::current().showPublicProfile = [&](const std::shared_ptr<PublicUserDataModel>& u) {
        opened.push_back(*u->username);
    };
    // The trailing avatar is tapped first, so the recorded order shows that each avatar opens its
    // own player and not simply the next one.
    tap(*header->avatar(1));
    tap(*header->avatar(0));
    EXPECT_EQ(opened, (std::vector<std::string>{"Bob", "Ava"}));
    EXPECT_EQ(recSounds->count("playButtonClick"), 2);
}

TEST_F(HeaderTest, LeavingTheStageDropsTheMatchListeners) {
    MatchSetup m;
    m.total1 = m.total2 = 300;
    build(m);
    // The match may have other listeners for this event, so the count is compared with its earlier
    // value instead of with zero.
    const auto before = game->listenerCount("onTurnStarted");
    header->removeFromParent();
    EXPECT_EQ(game->listenerCount("onTurnStarted"), before - 1);
    EXPECT_EQ(game->listenerCount("totalTimeLeft"), 0u);
}
} // namespace
