// The cue, the ball-in-hand marker and the pocket call following a real
// match, the frame clock moved by hand.
#include "AimingFixture.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "platform/display/Stage.h"
#include "ui/hud/aiming/CueGraphic.h"
#include "ui/hud/aiming/DraggerIndicator.h"
#include "ui/hud/aiming/PocketSelector.h"

namespace {

using platform::TouchPhase;
constexpr double S = MatchHarness::SCALE;

// Where the cue's tip should be for a pull-back of `dist` table units.
platform::Point tipFor(MatchHarness& m, double dist) {
    const auto p = m.ball(0).position();
    const double a = m.game->currentPlayer().ctrl().angleRadians();
    return {static_cast<float>(MatchHarness::CX + (p.x - dist * std::cos(a)) * S),
            static_cast<float>(MatchHarness::CY + (p.y - dist * std::sin(a)) * S)};
}

TEST_F(AimingTest, CueSwingsInRestsOnTheBallAndPullsBackWithThePower) {
    MatchHarness m;
    auto cue = CueGraphic::create();
    cue->initialize(*m.game);
    cue->setDrawScaleFactor(S);
    EXPECT_NEAR(cue->scaleX(), S / 102, 1e-6);
    m.stage->addChild(cue);
    EXPECT_EQ(cue->alpha(), 0);
    m.game->currentPlayer().ctrl().forceSetAngleRadians(0.5);
    const double R = m.ball(0).radius();

    // First visible frame: alpha 0.15, 3 x 0.85^3 farther back, turned 0.085 off the aim.
    m.frames(1);
    ASSERT_TRUE(m.game->currentPlayerCanShoot());
    EXPECT_NEAR(cue->alpha(), 0.15, 1e-6);
    auto tip = tipFor(m, 3 * std::pow(0.85, 3) + R);
    EXPECT_NEAR(cue->x(), tip.x, 1e-3);
    EXPECT_NEAR(cue->y(), tip.y, 1e-3);
    EXPECT_NEAR(cue->rotation(), m.game->currentPlayer().ctrl().angleRadians() + 0.1 * 0.85, 1e-5);

    // At rest with no power the tip touches the ball.
    m.frames(200);
    EXPECT_NEAR(cue->alpha(), 1, 1e-6);
    tip = tipFor(m, R);
    EXPECT_NEAR(cue->x(), tip.x, 0.01);
    EXPECT_NEAR(cue->y(), tip.y, 0.01);
    // At full power it is R + 1.5 back.
    m.game->localControl->dispatchEventWith("changePower", 1.0);
    m.frames(1);
    tip = tipFor(m, R + CueGraphic::POWER_DIST);
    EXPECT_NEAR(cue->x(), tip.x, 0.01);
    EXPECT_NEAR(cue->y(), tip.y, 0.01);

    // The shot: the tip snaps to where the ball was and the stick fades; below
    // a presence of 0.1 it is not drawn and no longer moves.
    const auto ballAt = m.ball(0).position();
    const double angle = cue->angle();
    m.game->localControl->dispatchEventWith("playShot");
    m.frames(1);
    ASSERT_TRUE(m.game->phase().isOngoingShot());
    EXPECT_NEAR(cue->visibility(), 0.85, 1e-6);
    const double back = 3 * std::pow(0.15, 3) + R;
    EXPECT_NEAR(cue->x(), MatchHarness::CX + (ballAt.x - back * std::cos(angle)) * S, 0.01);
    int frames = 1;
    while (cue->alpha() > 0 && frames < 100) {
        m.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 15) << "0.85^n falls to 0.1 or less after 15 frames";
    const float x = cue->x(), y = cue->y();
    m.frames(5);
    EXPECT_EQ(cue->x(), x);
    EXPECT_EQ(cue->y(), y);
    EXPECT_EQ(cue->alpha(), 0);
    cue->dispose();
}

TEST_F(AimingTest, CueTakesThePlayersCueAtTurnStartAndStopsListeningWhenDisposed) {
    MatchHarness m;
    auto cue = CueGraphic::create();
    EXPECT_EQ(cue->quadWidth(), pictureW("cue-1"));
    cue->initialize(*m.game);
    ASSERT_EQ(m.game->currentPlayer().cueTextureAssetName(), "cue-0");
    m.game->dispatchEventWith("onTurnStarted");
    EXPECT_EQ(cue->quadWidth(), pictureW("cue-0"));
    EXPECT_EQ(cue->pivotX(), pictureW("cue-0"));
    const auto members = m.clock.size();
    cue->dispose();
    EXPECT_EQ(m.clock.size(), members - 1);
    EXPECT_EQ(m.game->listenerCount("onTurnStarted"), 1u) << "only the harness's own listener is left";
}

// A foul on the break leaves the other player (here on this device) with the
// cue ball in hand.
void foulOnTheBreak(MatchHarness& m) {
    m.place({{0, {-2.5, 0}}, {1, {2.5, 2.0}}});
    m.tapAndShoot(-2.5, -1, 0.1);
    ASSERT_TRUE(m.game->rules->turnType().isInHand() || m.game->rules->turnType().isBreaking());
}

TEST_F(AimingTest, BallInHandMarkerShowsOnlyForLocalPlacementTurns) {
    MatchHarness m;
    auto marker = DraggerIndicator::create(*m.game);
    marker->setDrawScaleFactor(S);
    m.stage->addChild(marker);
    const double R = m.ball(0).radius();
    // It spans 4.3 radii.
    EXPECT_NEAR(marker->getBounds(m.stage.get()).width, 4.3 * R * S, 0.01);
    EXPECT_FALSE(marker->isEnabled());

    foulOnTheBreak(m);
    ASSERT_TRUE(m.phase().isAiming());
    EXPECT_TRUE(marker->isEnabled());
    EXPECT_TRUE(marker->visible());
    m.frames(1);
    // Centred on the cue ball.
    const auto b = marker->getBounds(m.stage.get());
    const auto c = m.ball(0).position();
    EXPECT_NEAR(b.x + b.width / 2, MatchHarness::CX + c.x * S, 0.01);
    EXPECT_NEAR(b.y + b.height / 2, MatchHarness::CY + c.y * S, 0.01);
    // The arrows breathe 2 units out in 0.6 s and back, the alpha 0.3 to 0.6 with them.
    const float top0 = marker->arrows()[0]->y();
    m.frames(18);  // 0.3 s
    EXPECT_NEAR(marker->arrows()[0]->y(), top0 - 18 * FRAME * 2 / 0.6, 1e-3);
    EXPECT_NEAR(marker->alpha(), 0.3 + 0.3 * marker->offset() / 2, 1e-6);
    m.frames(18);
    EXPECT_TRUE(marker->saturation());
    EXPECT_NEAR(marker->alpha(), 0.6, 0.011);
    m.frames(40);
    EXPECT_FALSE(marker->saturation());

    // The shot hides it; off the clock, it no longer moves.
    m.tapAim(0, 0.5);
    m.shoot(0.3);
    ASSERT_TRUE(m.phase().isOngoingShot());
    EXPECT_FALSE(marker->isEnabled());
    EXPECT_FALSE(marker->visible());
    const double offset = marker->offset();
    const float left = marker->arrows()[3]->x();
    m.frames(10);
    EXPECT_EQ(marker->offset(), offset);
    EXPECT_EQ(marker->arrows()[3]->x(), left);

    // Re-enabled, the arrows start from their base positions.
    marker->enable();
    EXPECT_EQ(marker->arrows()[0]->y(), std::floor(pictureH("ball-drag-arrow") / 2));
    EXPECT_EQ(marker->arrows()[1]->x(), 58 - std::floor(pictureH("ball-drag-arrow") / 2));
    EXPECT_EQ(marker->arrows()[2]->y(), 58 - std::floor(pictureH("ball-drag-arrow") / 2));
    EXPECT_EQ(marker->arrows()[3]->x(), std::floor(pictureH("ball-drag-arrow") / 2));
    EXPECT_EQ(marker->alpha(), 0);
    marker->disable();
}

TEST_F(AimingTest, BallInHandMarkerNeverShowsOnTheOpponentsTurn) {
    MatchHarness m;
    auto marker = DraggerIndicator::create(*m.game);
    // The player who gets the ball in hand plays on another device.
    m.game->player2().ctrl().isLocal = false;
    foulOnTheBreak(m);
    ASSERT_EQ(m.game->rules->currentPlayerIndex(), 1);
    ASSERT_TRUE(m.phase().isAiming());
    EXPECT_FALSE(marker->isEnabled());
    EXPECT_FALSE(marker->visible());
    marker->dispose();
    EXPECT_EQ(m.game->listenerCount("changePhase"), 0u);
}

// Player 1 has cleared solids and must call a pocket for the eight.
void onTheEight(MatchHarness& m) {
    playBreak(m);
    m.pocketStraightUp(3);
    ASSERT_FALSE(m.rules().isTableOpen());
    for (int b : {1, 2, 4, 5, 6, 7}) m.pocketStraightUp(b);
    ASSERT_TRUE(m.phase().isPocketSelect());
}

TEST_F(AimingTest, PocketCallTargetsAreTappedInIndexOrderAndShowTheCall) {
    MatchHarness m;
    auto sel = PocketSelector::create(*m.game);
    // As the game screen lays it: centred on the table, scaled s / 102.5.
    sel->alignPivotToCenter();
    sel->setScale(static_cast<float>(S / 102.5));
    sel->setPosition(MatchHarness::CX, MatchHarness::CY);
    m.stage->addChild(sel);
    EXPECT_EQ(sel->pivotX(), 531);
    EXPECT_EQ(sel->pivotY(), 290);
    // Targets in index order: top-left, top-middle, top-right, bottom-right, bottom-middle, bottom-left.
    const float c = 32, mid = 28;
    const std::array<platform::Point, 6> where = {{{c, c + 4}, {531, mid}, {1062 - c, c + 4},
                                                   {1062 - c, 580 - c - 4}, {531, 580 - mid}, {c, 580 - c - 4}}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sel->holder()[i]->x(), where[i].x) << i;
        EXPECT_EQ(sel->holder()[i]->y(), where[i].y) << i;
    }
    std::vector<int> called;
    m.game->addEventListener("pocketSelected", [&](platform::Event& e) { called.push_back(std::any_cast<int>(e.data())); });

    onTheEight(m);
    EXPECT_TRUE(sel->visible());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(sel->holder()[i]->visible());
        EXPECT_EQ(sel->holder()[i]->tint(), PocketSelector::COLOR_LOCAL_UNSELECTED);
        EXPECT_TRUE(sel->isAnimated(i));
        EXPECT_TRUE(sel->isListening(i));
    }
    m.frames(39);  // half the pulse
    EXPECT_GT(sel->holder()[0]->alpha(), 0.3f);
    EXPECT_GT(sel->holder()[0]->scaleX(), 1.0f);

    // A tap on the top-right target (index 2) calls that pocket.
    const auto b = sel->holder()[2]->getBounds(m.stage.get());
    m.stage->injectTouch(TouchPhase::Began, 0, b.x + b.width / 2, b.y + b.height / 2);
    m.stage->injectTouch(TouchPhase::Ended, 0, b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(called, std::vector<int>{2});
    EXPECT_TRUE(m.phase().isAiming());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sel->holder()[i]->visible(), i == 2) << i;
        EXPECT_FALSE(sel->isListening(i));
        EXPECT_EQ(sel->holder()[i]->scaleX(), 1);
    }
    EXPECT_EQ(sel->holder()[2]->tint(), PocketSelector::COLOR_LOCAL_SELECTED);
    EXPECT_TRUE(sel->isAnimated(2));
    m.frames(30);
    EXPECT_NEAR(sel->holder()[2]->alpha(), 0.75, 0.02) << "half way toward 0.5 in 1 s, linearly";
    // A second tap does nothing.
    m.stage->injectTouch(TouchPhase::Began, 0, b.x + b.width / 2, b.y + b.height / 2);
    m.stage->injectTouch(TouchPhase::Ended, 0, b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(called.size(), 1u);
    // The call stays shown through the aiming.
    m.frames(5);
    EXPECT_TRUE(sel->visible());
    sel->dispose();
    EXPECT_EQ(m.game->listenerCount("changePhase"), 0u);
}

TEST_F(AimingTest, PocketCallOfTheOpponentIsRedAndCannotBeTapped) {
    MatchHarness m;
    auto sel = PocketSelector::create(*m.game);
    m.stage->addChild(sel);
    onTheEight(m);
    // The same call made on another device: the phase is announced again with
    // the player on turn remote.
    m.game->currentPlayer().ctrl().isLocal = false;
    m.game->setPhase(PoolGamePhase::POCKET_SELECT);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(sel->holder()[i]->visible());
        EXPECT_EQ(sel->holder()[i]->tint(), PocketSelector::COLOR_OPPONENT_UNSELECTED);
        EXPECT_FALSE(sel->isAnimated(i));
        EXPECT_FALSE(sel->isListening(i));
    }
    int called = 0;
    m.game->addEventListener("pocketSelected", [&](platform::Event&) { ++called; });
    const auto b = sel->holder()[0]->getBounds(m.stage.get());
    m.stage->injectTouch(TouchPhase::Began, 0, b.x + b.width / 2, b.y + b.height / 2);
    m.stage->injectTouch(TouchPhase::Ended, 0, b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(called, 0);
    // The room's call arrives.
    m.game->onPocketSelected(4);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(sel->holder()[4]->visible());
    EXPECT_FALSE(sel->holder()[0]->visible());
    EXPECT_EQ(sel->holder()[4]->tint(), PocketSelector::COLOR_OPPONENT_SELECTED);
    EXPECT_TRUE(sel->isAnimated(4));
    // A pocket event without a pocket index is logged and changes nothing.
    ErrorLog errors;
    m.game->dispatchEventWith("pocketSelected", 9);
    m.game->dispatchEventWith("pocketSelected", std::string("2"));
    EXPECT_EQ(errors.lines.size(), 2u);
    EXPECT_TRUE(sel->holder()[4]->visible());
    EXPECT_FALSE(sel->holder()[2]->visible());
    sel->dispose();
    EXPECT_FALSE(sel->isAnimated(4));
}

} // namespace
