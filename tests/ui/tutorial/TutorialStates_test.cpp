// The tutorial's states on the real match: welcome, aim hint, power-bar
// hint, ready and left, with the clock and the touches driven by hand.
#include <gtest/gtest.h>

#include "ui/tutorial/TutorialFixture.h"

#include "billiard/PoolGameEvents.h"
#include "billiard/PoolGamePhase.h"
#include "lang/LanguageManager.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

using State = TutorialHud::State;

class TutorialStates : public TutorialTest {
protected:
    const Strings& s() const { return App::_I_().languages->STRINGS(); }
    // The welcome is in place and its OK pressed.
    void pastWelcome() {
        run(0.8);
        auto welcome = hud->welcomePopup();
        ASSERT_TRUE(welcome);
        tap(*welcome->okButton());
        run(0.8);
    }
    // The cue turned a little by a drag beyond the rack, so the break still
    // meets the rack full.
    void aimByDrag(float by = 8) {
        const int before = aim();
        dragAim(CX + 350, CY, CX + 350, CY + by);
        ASSERT_NE(aim(), before) << "the drag did not turn the cue";
    }
    // Built, the welcome gone, aimed, the break played and at rest: the ready popup.
    void toReady() {
        build();
        pastWelcome();
        aimByDrag();
        shoot();
        ASSERT_TRUE(runUntil([&] { return hud->state() == State::Ready; }, 60));
    }
    void shoot() {
        game->localControl->dispatchEventWith("changePower", 0.8);
        game->localControl->dispatchEventWith("playShot");
    }
};

TEST_F(TutorialStates, ANewPlayerGoesFromTheWelcomeToTheReadyPopupAndLeaves) {
    build();
    const auto backHandlersBefore = counting->backHandlerCount();
    // Welcome: the popup over everything, the hint line and the arrow unseen.
    EXPECT_EQ(hud->state(), State::Welcome);
    auto welcome = shownNotification();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome, hud->welcomePopup());
    EXPECT_EQ(welcome->titleLabel()->text(), s().tutorial);
    EXPECT_EQ(welcome->messageLabel()->text(), s().tutorialWelcome);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 0);
    EXPECT_FLOAT_EQ(hud->powerbarArrow()->alpha(), 0);
    run(0.8);
    // The welcome's wall covers the table: a drag there turns nothing.
    const int start = aim();
    dragAim(CX + 150, CY - 200, CX + 150, CY + 120);
    EXPECT_EQ(aim(), start);

    // Aim hint: OK, then the line fades in one second later.
    tap(*welcome->okButton());
    EXPECT_EQ(hud->state(), State::AimHint);
    EXPECT_EQ(hud->header()->text(), s().aimTutorialInfo);
    run(0.95);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 0);
    run(0.4);
    EXPECT_GT(hud->header()->alpha(), 0);
    EXPECT_LT(hud->header()->alpha(), 1);
    run(0.5);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 1);
    EXPECT_FLOAT_EQ(hud->powerbarArrow()->alpha(), 0);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(welcome));

    // Power-bar hint: the first aim change.
    run(0.8);
    aimByDrag();
    EXPECT_EQ(hud->state(), State::PowerBarHint);
    EXPECT_EQ(hud->header()->text(), s().powerbarTutorialInfo);
    EXPECT_LT(hud->header()->alpha(), 0.1f);
    const float arrowX = hud->powerbarArrow()->x();
    run(0.2);
    EXPECT_FLOAT_EQ(hud->powerbarArrow()->alpha(), 0);
    run(0.85);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 1);
    EXPECT_TRUE(hud->isBobbing());
    // Bobbing towards the vertical bar on the left, 15 units and back.
    float least = arrowX, most = arrowX;
    for (int i = 0; i < 60; ++i) {
        run(1.0 / 60);
        least = std::min(least, hud->powerbarArrow()->x());
        most = std::max(most, hud->powerbarArrow()->x());
    }
    EXPECT_NEAR(least, arrowX - 15, 0.5f);
    EXPECT_NEAR(most, arrowX, 0.5f);
    // A second aim change starts nothing new.
    aimByDrag(-8);
    EXPECT_TRUE(hud->isBobbing());
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 1);

    // The break: hint and arrow hidden while the balls roll.
    shoot();
    run(1.0 / 60);
    ASSERT_FALSE(game->phase().isAiming());
    EXPECT_FALSE(hud->header()->visible());
    EXPECT_FALSE(hud->powerbarArrow()->visible());
    // Ready: the next turn's start.
    ASSERT_TRUE(runUntil([&] { return hud->state() == State::Ready; }, 60));
    EXPECT_FALSE(hud->header());
    EXPECT_FALSE(hud->powerbarArrow());
    auto ready = shownNotification();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready, hud->readyForGamePopup());
    EXPECT_EQ(ready->titleLabel()->text(), s().congrats);
    EXPECT_EQ(ready->messageLabel()->text(), s().youAreReadyForGame);
    EXPECT_TRUE(prefs->tutorialModeOn());
    run(0.8);
    EXPECT_EQ(counting->backHandlerCount(), backHandlersBefore - 1) << "the ready popup takes no back key of its own";

    // OK: the popup slides out, then tutorial mode ends and the screen goes back.
    tap(*ready->okButton());
    EXPECT_TRUE(hud->isInRemoving());
    run(0.5);
    EXPECT_EQ(counting->backs, 0);
    EXPECT_TRUE(prefs->tutorialModeOn());
    run(0.4);
    EXPECT_EQ(counting->backs, 1);
    EXPECT_FALSE(prefs->tutorialModeOn());
    EXPECT_EQ(hud->state(), State::Left);
    EXPECT_FALSE(hud->readyForGamePopup());
}

TEST_F(TutorialStates, TheReadyPopupShowsOnceWhateverTheBreakDidAndLaterTurnsShowNothingMore) {
    ASSERT_NO_FATAL_FAILURE(toReady());
    auto ready = hud->readyForGamePopup();
    game->dispatchEventWith(PoolGameEvents::TUTORIAL_ENDED);
    EXPECT_EQ(hud->readyForGamePopup(), ready);
    EXPECT_EQ(hud->state(), State::Ready);
}

TEST_F(TutorialStates, TwoBackKeysWhileTheReadyPopupSlidesOutLeaveOnce) {
    ASSERT_NO_FATAL_FAILURE(toReady());
    run(0.8);
    back();
    EXPECT_TRUE(hud->isInRemoving());
    back();
    run(0.3);
    back();
    run(1);
    EXPECT_EQ(counting->backs, 1);
    EXPECT_FALSE(prefs->tutorialModeOn());
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<NotificationPopup>());
}

TEST_F(TutorialStates, ClosingTheWelcomeWithTheBackKeySkipsTheAimHint) {
    build();
    run(0.8);
    auto welcome = hud->welcomePopup();
    back();
    EXPECT_EQ(counting->backs, 0) << "the popup's own handler stands above the HUD's";
    run(3);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(welcome));
    EXPECT_EQ(hud->state(), State::Welcome);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 0);
    EXPECT_FLOAT_EQ(hud->powerbarArrow()->alpha(), 0);
    // The first aim change still brings the power-bar hint.
    aimByDrag();
    EXPECT_EQ(hud->state(), State::PowerBarHint);
    run(1.2);
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 1);
    EXPECT_EQ(hud->header()->text(), s().powerbarTutorialInfo);
    EXPECT_FLOAT_EQ(hud->powerbarArrow()->alpha(), 1);
}

TEST_F(TutorialStates, TheBackKeyBeforeTheBreakLeavesAtOnceAndEndsTutorialMode) {
    build();
    run(0.8);
    back();  // the welcome
    run(1);
    back();  // the HUD
    EXPECT_EQ(counting->backs, 1);
    EXPECT_FALSE(prefs->tutorialModeOn());
    EXPECT_EQ(hud->state(), State::Left);
    back();
    EXPECT_EQ(counting->backs, 2) << "a screen still shown goes back again";
}

TEST_F(TutorialStates, OnTheFirstScreenEachBackAfterTheTutorialAsksToQuitAgain) {
    // The tutorial opened on an empty history (the demo): leaving asks to quit.
    auto real = std::make_shared<ScreenController>();
    real->setParentSprite(screenLayer);
    App::_I_().screens = real;
    screens = real;
    ASSERT_NO_FATAL_FAILURE(toReady());
    run(0.8);
    tap(*hud->readyForGamePopup()->okButton());
    run(1);
    const auto quitQuestion = [&] {
        auto top = popups->current();
        auto q = top ? std::dynamic_pointer_cast<ConfirmationPopup>(top->popup()) : nullptr;
        return q && q->messageLabel()->text() == s().exitGameMsg;
    };
    ASSERT_TRUE(quitQuestion());
    EXPECT_FALSE(prefs->tutorialModeOn());
    // No, by the back key; then the back key and the back button ask again.
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "back button" : "back key");
        run(1);
        back();
        run(1);
        ASSERT_FALSE(quitQuestion());
        if (button) tap(*hud->backBtn());
        else back();
        EXPECT_TRUE(quitQuestion());
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(TutorialStates, TheBackButtonInTheMiddleLeavesAtOnce) {
    build();
    pastWelcome();
    run(1.5);
    aimByDrag();
    run(0.5);
    tap(*hud->backBtn());
    EXPECT_EQ(counting->backs, 1);
    EXPECT_FALSE(prefs->tutorialModeOn());
    EXPECT_EQ(hud->state(), State::Left);
}

TEST_F(TutorialStates, HintAndArrowComeBackWhenThePhaseReturnsToAiming) {
    build();
    pastWelcome();
    aimByDrag();
    run(1.2);
    game->setPhase(PoolGamePhase::ONGOING_SHOT);
    EXPECT_FALSE(hud->header()->visible());
    EXPECT_FALSE(hud->powerbarArrow()->visible());
    game->setPhase(PoolGamePhase::AIMING);
    EXPECT_TRUE(hud->header()->visible());
    EXPECT_TRUE(hud->powerbarArrow()->visible());
    EXPECT_FLOAT_EQ(hud->header()->alpha(), 1);
}

TEST_F(TutorialStates, TheMatchHudsOperationsDoNothingHere) {
    build();
    int tapToAim = 0, removals = 0;
    BaseHud& base = *hud;
    base.setCallback_TapToAimOption([&] { ++tapToAim; });
    base.removeBackpressCallback([&] { ++removals; });
    run(0.8);
    const auto handlers = counting->backHandlerCount();
    base.tryQuit();
    base.setOpponentOffline(true);
    base.setOpponentTimeout(5000);
    run(1);
    EXPECT_EQ(hud->state(), State::Welcome);
    EXPECT_EQ(counting->backHandlerCount(), handlers);
    EXPECT_EQ(counting->backs, 0);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(hud->welcomePopup()));
    // Leaving never takes the screen's handler off through the host's function.
    back();
    run(1);
    back();
    EXPECT_EQ(counting->backs, 1);
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(tapToAim, 0);
}

TEST_F(TutorialStates, OnceDisposedItHearsNothingAndHoldsNoBackKey) {
    build();
    const auto handlers = counting->backHandlerCount();
    hud->removeFromParent();
    hud->dispose();
    EXPECT_EQ(counting->backHandlerCount(), handlers - 1);
    game->dispatchEventWith(PoolGameEvents::TUTORIAL_ENDED);
    game->dispatchEventWith(PoolGameEvents::PLAYER_CHANGE_ANGLE);
    run(2);
    EXPECT_FALSE(hud->readyForGamePopup());
    EXPECT_EQ(counting->backs, 0);
    EXPECT_TRUE(prefs->tutorialModeOn());
}

TEST_F(TutorialStates, TheReadyPopupStillClosesOnOkWhenItsHudIsGone) {
    ASSERT_NO_FATAL_FAILURE(toReady());
    auto ready = hud->readyForGamePopup();
    run(0.8);
    hud->removeFromParent();
    hud->dispose();
    tap(*ready->okButton());
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(ready));
    EXPECT_EQ(counting->backs, 0);
    EXPECT_TRUE(prefs->tutorialModeOn()) << "a HUD that is gone leaves nothing";
}

}  // namespace
