/*
 * Checks the alpha tweens by advancing the main FrameClock by hand and reading the quad's alpha at
 * known moments, with no drawing. The tweens run on that shared clock, so the fixture purges it
 * after each test.
 */
#include <gtest/gtest.h>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "utils/MoreTween.h"

using platform::FrameClock;

class MoreTweenTest : public testing::Test {
protected:
    void TearDown() override { FrameClock::main().purge(); }
    std::shared_ptr<platform::Quad> quad() { return std::make_shared<platform::Quad>(10.f, 10.f); }
};

TEST_F(MoreTweenTest, PulseReachesItsBoundsAtQuarterPulses) {
    auto q = quad();
    // The alpha swings between the two bounds and peaks at 0.5 s; the low bound follows one second
    // later, at 1.5 s.
    auto pulse = MoreTween::pulseFade(q, 1.0, {0.2, 0.8});
    FrameClock::main().advanceTime(0.5);
    EXPECT_NEAR(q->alpha(), 0.8, 1e-6);
    FrameClock::main().advanceTime(1.0);
    EXPECT_NEAR(q->alpha(), 0.2, 1e-6);
    FrameClock::main().remove(pulse.get());  // the caller stops it
    FrameClock::main().advanceTime(0.5);
    EXPECT_NEAR(q->alpha(), 0.2, 1e-6);
}

TEST_F(MoreTweenTest, FadeToReplacesEarlierTweens) {
    auto q = quad();
    MoreTween::fadeTo(q, 1.0, 0.0);
    FrameClock::main().advanceTime(0.5);
    EXPECT_NEAR(q->alpha(), 0.5, 1e-6);
    // If the first fade were still running, it would go on pulling the alpha to 0 against this
    // one.
    MoreTween::fadeTo(q, 1.0, 1.0);  // from 0.5 back up, linearly
    FrameClock::main().advanceTime(0.5);
    EXPECT_NEAR(q->alpha(), 0.75, 1e-6);
    FrameClock::main().advanceTime(1.0);
    EXPECT_NEAR(q->alpha(), 1.0, 1e-6);
}

TEST_F(MoreTweenTest, FadeOutEasesThenRemovesAndDisposes) {
    auto parent = std::make_shared<platform::Container>();
    auto q = quad();
    parent->addChild(q);
    MoreTween::fadeOut(q, 1.0);
    FrameClock::main().advanceTime(0.5);
    EXPECT_NEAR(q->alpha(), 1 - 0.875, 1e-6);  // easeOut: 1 - (1 - t)^3
    // This step reaches the full second, and with it the end of the fade.
    FrameClock::main().advanceTime(0.5);
    EXPECT_EQ(q->parent(), nullptr);
    EXPECT_TRUE(q->isDisposed());
    auto gone = quad();
    MoreTween::fadeOut(gone, 1.0);
    gone.reset();  // the tween never touches a dead object
    FrameClock::main().advanceTime(2.0);
}
