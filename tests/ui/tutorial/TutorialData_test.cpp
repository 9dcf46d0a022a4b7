// The tutorial's match set-up and the match it makes.
#include <gtest/gtest.h>

#include "ui/tutorial/TutorialFixture.h"

#include "billiard/PoolGameEvents.h"
#include "billiard/ctrl/LocalPlayerController.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "utils/PseudoRandom.h"

namespace {

using TutorialSetUp = TutorialTest;

TEST_F(TutorialSetUp, ThePlayerTakesBothSidesOnTheFirstTableOnThisDeviceAlone) {
    // A non-zero seed is planted first, so the check for 0 further down can pass only if making
    // the parameters clears it.
    PseudoRandom::HACK_SEED = 1234;
    auto own = App::_I_().user->userData();
    ASSERT_TRUE(own);
    auto params = TutorialData::NewGameParams_Tutorial();
    ASSERT_TRUE(params);
    // Both sides must hold the very same user record as the app's own user, not an equal copy,
    // since pointers are compared here.
    EXPECT_EQ(params->player1->userData, own);
    EXPECT_EQ(params->player2->userData, own);
    EXPECT_EQ(params->player1->controlType, PoolGameInitParams::CONTROL_TYPE_LOCAL);
    EXPECT_EQ(params->player2->controlType, PoolGameInitParams::CONTROL_TYPE_LOCAL);
    EXPECT_EQ(params->tableType, "table_green");
    EXPECT_TRUE(params->isLocalMatch());
    EXPECT_LE(params->opponentTimeout, 0);
    EXPECT_FALSE(params->catchupData);
    EXPECT_EQ(PseudoRandom::HACK_SEED, 0) << "no seed of an earlier online match";
    // A new record each time: the match empties the one it is given.
    EXPECT_NE(TutorialData::NewGameParams_Tutorial(), params);
}

TEST_F(TutorialSetUp, TheMatchRunsWithoutTurnTimersAndEndsTheTutorialAtTheFirstTurnAfterTheBreak) {
    build();
    int ended = 0;
    game->addEventListener(PoolGameEvents::TUTORIAL_ENDED, [&](platform::Event&) { ++ended; });
    // Casting the address gives null for another controller type, so a mismatch fails the check
    // instead of throwing.
    EXPECT_TRUE(dynamic_cast<LocalPlayerController*>(&game->player1().ctrl()));
    EXPECT_TRUE(dynamic_cast<LocalPlayerController*>(&game->player2().ctrl()));
    EXPECT_TRUE(std::static_pointer_cast<PoolRulesLocal>(game->rules)->infiniteTurns);
    EXPECT_EQ(ended, 0) << "the break's turn start is no end";
    // Minutes of waiting run out no turn.
    run(0.8);
    // After 0.8 s the welcome popup is in place and its back handler stands above the HUD's, so
    // this key closes the welcome and does not leave the tutorial.
    back();
    run(120);
    EXPECT_TRUE(game->phase().isAiming());
    // The power is set before the shot is played. Nothing has turned the cue, so the break goes
    // along the starting aim.
    game->localControl->dispatchEventWith("changePower", 1.0);
    game->localControl->dispatchEventWith("playShot");
    // The count is tested before each frame, for at most 60 * 60 = 3600 frames, and the run stops
    // at the first event.
    ASSERT_TRUE(runUntil([&] { return ended > 0; }, 60));
    EXPECT_EQ(ended, 1);
}

}  // namespace
