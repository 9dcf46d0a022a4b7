/*
 * Checks that the base HUD's operations add no children and that it holds one back-key remover at
 * a time, using a probe type that can run the stored remover directly.
 */
#include <gtest/gtest.h>

#include "ui/hud/BaseHud.h"

namespace {
// Exposes the stored back-key remover.
struct ProbeHud : BaseHud {
    void runRemover() {
        if (removeBackpressListener) removeBackpressListener();
    }
    bool hasRemover() const { return static_cast<bool>(removeBackpressListener); }
};
} // namespace

TEST(BaseHud, EveryOperationIsEmptyAndTheLastRemoverWins) {
    ProbeHud hud;
    EXPECT_FALSE(hud.hasRemover());
    // The defaults do nothing and leave the container as it was.
    hud.setCallback_TapToAimOption([] { FAIL() << "a base HUD never calls the tap-to-aim option"; });
    hud.updateSize(1280, 720, 1);
    hud.tryQuit();
    hud.onGameStarted();
    hud.setOpponentOffline(true);
    hud.setOpponentTimeout(60000);
    EXPECT_EQ(hud.numChildren(), 0u);

    // Registering the second remover replaces the first without calling it, so one run leaves
    // first at 0 and raises second to 1.
    int first = 0, second = 0;
    hud.removeBackpressCallback([&] { ++first; });
    hud.removeBackpressCallback([&] { ++second; });
    hud.runRemover();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
