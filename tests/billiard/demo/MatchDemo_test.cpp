// The demo match without a window: the scripted players play a whole match
// to its end, and the next one starts.
#include <gtest/gtest.h>

#include "Log.h"
#include "billiard/demo/MatchDemo.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "billiard/world/PoolWorld.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"

TEST(MatchDemo, ScriptedPlayersFinishAMatchAndTheNextOneStarts) {
    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    Log::setSink([](const std::string&) {});
    platform::FrameClock clock;
    auto stage = platform::Stage::create(1280, 720);
    {
        MatchDemo demo(*stage, 1, 3, clock);
        int frames = 0, winner = -1;
        // a match of a few dozen shots of at most some seconds each
        while (demo.matchesPlayed() < 2 && frames < 400000) {
            clock.advanceTime(1.0 / 60);
            ++frames;
            if (demo.game() && demo.game()->phase().isGameOver()) winner = std::static_pointer_cast<PoolRulesLocal>(demo.game()->rules)->winnerIndex();
        }
        EXPECT_EQ(demo.matchesPlayed(), 2) << "after " << frames << " frames and " << demo.shots() << " shots";
        EXPECT_TRUE(winner == 0 || winner == 1);
        EXPECT_GT(demo.shots(), 3);
        // the new match is drawn on the stage in place of the old one
        ASSERT_NE(demo.game(), nullptr);
        EXPECT_EQ(stage->numChildren(), 1u);
        EXPECT_EQ(demo.game()->world->display()->parent(), stage.get());
    }
    EXPECT_EQ(stage->numChildren(), 0u);
    Log::setSink(nullptr);
    platform::AppFolders::reset();
}
