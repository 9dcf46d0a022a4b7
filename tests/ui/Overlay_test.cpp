/*
 * Tests what lies over the screens: the busy view with its darkening wall and spinner, toasts, the
 * stack of achievement cards and the pulsing tap line. These parts run on the shared frame clock,
 * so the tests step it and compare alpha, place and number of children at computed times. Cards
 * pass through a queue that shifts the stack, slides one in and holds it before it leaves, with at
 * most four on show. Purging has to take the pieces off the layer and off the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "UiFixture.h"
#include "toast.h"
#include "ui/component/LoadingIndicator.h"

namespace {

class BusyViewTest : public UiTest {};
class OverlayTest : public UiTest {
protected:
    // The defaults give a card without a reward row, 92 high, which the position checks count on.
    static HonorDataModel honor(const std::string& description = "Won a match", int energy = 0, int gold = 0) {
        HonorDataModel h;
        h.textureID = 3;
        h.title = "First win";
        h.description = description;
        h.energy = energy;
        h.gold = gold;
        return h;
    }
    AchievementNotification& card(std::size_t i) { return *overlay->achievements->shown().at(i); }
};

TEST_F(BusyViewTest, WallDarkensToItsAlphaAndNeverPast) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        float alpha;
    };
    // The wall gains 0.7 in 0.2 s, or 3.5 a second: 6 frames give 0.35 and 12 give 0.7. The single
    // frame of 0.5 s would reach 1.75 if the step were not capped.
    const std::vector<Case> cases = {
        {"0.1 s of frames", std::vector<double>(6, 1.0 / 60), 0.35f},
        {"0.2 s of frames", std::vector<double>(12, 1.0 / 60), 0.7f},
        {"one long frame", {0.5}, 0.7f},
        {"long after", std::vector<double>(120, 1.0 / 60), 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = LoadingIndicator::create();
        popupLayer->addChild(l);
        // The clock is advanced directly because the long frame has to arrive in one piece, and
        // run() would split it into short ones.
        for (double dt : c.frames) platform::FrameClock::main().advanceTime(dt);
        EXPECT_NEAR(l->wall()->alpha(), c.alpha, 0.01);
        EXPECT_LE(l->wall()->alpha(), 0.7f);
        EXPECT_EQ(l->wall()->color(), 0x010101u);
        l->removeFromParent(true);
    }
    auto skip = LoadingIndicator::create();
    skip->dismissModalAnimation(true);
    EXPECT_FLOAT_EQ(skip->wall()->alpha(), 0.7f);
    auto plain = LoadingIndicator::create(false);
    // Built with false the view has no wall, and skipping the animation must cope with that.
    plain->dismissModalAnimation(true);
    EXPECT_FALSE(plain->wall());
}

TEST_F(BusyViewTest, TurnsOnlyOnTheDisplayAndHandsItsAngleOver) {
    auto a = LoadingIndicator::create();
    popupLayer->addChild(a);
    run(0.25);
    // A quarter turn in 0.25 s, so one full turn a second.
    EXPECT_NEAR(a->rotationState(), std::numbers::pi / 2, 1e-6);
    // Called without true, this takes the view off the display but does not dispose of it, so it
    // can be added again below.
    a->removeFromParent();
    run(1);
    EXPECT_NEAR(a->rotationState(), std::numbers::pi / 2, 1e-6) << "off the display it stops";
    popupLayer->addChild(a);
    run(0.25);
    EXPECT_NEAR(a->rotationState(), std::numbers::pi, 1e-6) << "shown again, it goes on";
    auto b = LoadingIndicator::create();
    // A view that replaces another takes over its angle, so the spinner does not jump. The
    // spinner's own rotation is compared with a looser tolerance.
    b->rotationState(a->rotationState());
    EXPECT_NEAR(b->rotationState(), a->rotationState(), 1e-9);
    EXPECT_NEAR(b->spinner()->rotation(), a->spinner()->rotation(), 1e-5);
    EXPECT_FALSE(b->hint());
    b->setText("Rejoining match...");
    ASSERT_TRUE(b->hint());
    EXPECT_FLOAT_EQ(b->hint()->y(), 560);
    EXPECT_FLOAT_EQ(b->hint()->x(), 100);
    int hooks = 0;
    a->onAdvanceTime = [&] { ++hooks; };
    run(0.1);
    // 0.1 s is 6 frames of 1/60 s, with one call for each.
    EXPECT_EQ(hooks, 6);
    a->dispose();
    run(0.1);
    EXPECT_EQ(hooks, 6);
}

TEST_F(OverlayTest, ToastsStayByTheirLength) {
    struct Case {
        const char* name;
        std::function<void()> show;
        double stay;
    };
    // The length is not a number of seconds: 2 and 7 both stay for 10 s, and leaving it out gives
    // 2 s here but 3.5 s through the package function.
    const std::vector<Case> cases = {
        {"package toast without a length", [] { ::toast("hello"); }, 3.5},
        {"overlay toast without a length", [this] { overlay->toast("hello"); }, 2},
        {"length 2", [this] { overlay->toast("hello", 2); }, 10},
        {"length 7", [this] { overlay->toast("hello", 7); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        auto t = overlay->currentToast();
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->alpha(), 0);
        // Stops 0.05 s before the stay ends, and the next run goes 0.05 s beyond the fade-out. For
        // a stay of 2 the toast is still full at 2.15 s and gone at 2.45 s, with 0.2 s for each
        // fade.
        run(0.2 + c.stay - 0.05);
        EXPECT_EQ(overlay->currentToast(), t);
        EXPECT_FLOAT_EQ(t->alpha(), 1);
        run(0.1 + 0.2);
        EXPECT_FALSE(overlay->currentToast());
        EXPECT_EQ(overlayLayer->numChildren(), 0u);
    }
}

TEST_F(OverlayTest, ToastSitsAtTheBottomCentreAndANewOneReplacesIt) {
    overlay->toast("first", 1);
    run(1);
    auto first = overlay->currentToast();
    overlay->toast("a second, longer message", 0);
    auto second = overlay->currentToast();
    EXPECT_TRUE(first->isDisposed()) << "replaced at once, without its fade-out";
    EXPECT_EQ(overlayLayer->numChildren(), 1u);
    const auto b = second->getBounds(overlayLayer.get());
    EXPECT_FLOAT_EQ(b.y + b.height, 680);
    EXPECT_NEAR(b.x + b.width / 2, 640, 1);
    EXPECT_FLOAT_EQ(second->width(), second->text()->width() + 20);
    EXPECT_FLOAT_EQ(second->height(), second->text()->height() + 16);
    // A length of 0 stays 2 s, so these 2.5 s cover fade-in, stay and fade-out with 0.1 s to
    // spare.
    run(0.2 + 2.1 + 0.2);
    EXPECT_FALSE(overlay->currentToast()) << "the new length rules";
}

TEST_F(OverlayTest, SixHonorsEnterFourAtATimeAndLeaveInTurn) {
    for (int i = 0; i < 6; ++i) overlay->achievements->showNotification(std::make_shared<AchievementNotification>(honor()));
    // Each card: 0.2 s shift, 0.2 s slide in, then the next.
    std::vector<double> enteredAt;
    double t = 0;
    std::size_t seen = 0;
    const double dt = 1.0 / 60;
    int leavesSeen = 0;
    // 16 s is enough for the last card too, which enters at about 6.2 s and stays 5.
    for (int f = 0; f < 60 * 16; ++f) {
        platform::FrameClock::main().advanceTime(dt);
        t += dt;
        EXPECT_LE(overlay->achievements->shown().size(), 4u);
        // The achievement sound marks a card's entrance, so its count gives the times without
        // looking into the queue. The loop would also record two entrances that fell in one frame.
        while (seen < 6 && sounds->achievements > static_cast<int>(seen)) {
            enteredAt.push_back(t);
            ++seen;
        }
        if (overlay->achievements->isLeaving()) ++leavesSeen;
    }
    ASSERT_EQ(enteredAt.size(), 6u);
    // Each step that starts another begins on the next frame: up to a frame
    // of lag per step.
    const double frame = 1.0 / 60;
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(enteredAt[i] - enteredAt[i - 1], 0.4, 2.5 * frame);
    // The oldest is placed at 0.2, slides 0.2, stays 5, slides out 0.2: gone
    // at 5.6; the fifth waits its 0.2 s shift.
    EXPECT_NEAR(enteredAt[4], 5.8, 6 * frame);
    // The tighter lower bound makes sure the fifth card does not come before a place is free.
    EXPECT_GT(enteredAt[4], 5.8 - frame);
    // The sixth enters once the second card has left (0.4 s after the first).
    EXPECT_NEAR(enteredAt[5], enteredAt[4] + 0.4, 3 * frame);
    EXPECT_GT(leavesSeen, 0);
    EXPECT_TRUE(overlay->achievements->shown().empty());
    EXPECT_EQ(overlayLayer->numChildren(), 0u);
}

TEST_F(OverlayTest, StackKeepsItsTopSlotAndTallerCardsPushDown) {
    auto first = std::make_shared<AchievementNotification>(honor());
    auto tall = std::make_shared<AchievementNotification>(honor("Won a match", 5, 10));
    EXPECT_FLOAT_EQ(first->height(), 92);
    EXPECT_FLOAT_EQ(tall->height(), 116);
    overlay->achievements->showNotification(first);
    run(0.5);
    // The top slot lies two plain card heights above the middle: 360 - 184 is 176. The newest card
    // takes it and pushes the older ones down by its own height, so a card 116 high moves the
    // first to 292.
    EXPECT_FLOAT_EQ(first->y(), 360 - 2 * 92);
    EXPECT_FLOAT_EQ(first->x(), 1280 - 397);
    overlay->achievements->showNotification(tall);
    run(0.5);
    EXPECT_FLOAT_EQ(first->y(), 360 - 2 * 92 + 116);
    EXPECT_FLOAT_EQ(tall->y(), first->y() - 116) << "directly above the card before it";
    EXPECT_TRUE(tall->hasRewardRow());
    // Gold without energy brings no reward row.
    auto goldOnly = std::make_shared<AchievementNotification>(honor("x", 0, 10));
    EXPECT_FALSE(goldOnly->hasRewardRow());
}

TEST_F(OverlayTest, FarsiCardsComeFromTheLeft) {
    setFarsi();
    auto c = std::make_shared<AchievementNotification>(honor());
    overlay->achievements->showNotification(c);
    run(0.5);
    const auto b = c->getBounds(overlayLayer.get());
    // Mirrors the English card, whose left edge stands 397 from the right side of the stage.
    EXPECT_FLOAT_EQ(b.x + b.width, 397);
}

TEST_F(OverlayTest, PurgeMidSlideLeavesNothingThatRunsLater) {
    // Remembered before anything is shown, so an animation left on the clock after the purge shows
    // up as a higher count.
    const std::size_t clockMembers = platform::FrameClock::main().size();
    for (int i = 0; i < 3; ++i) overlay->achievements->showNotification(std::make_shared<AchievementNotification>(honor()));
    overlay->toast("t");
    overlay->showTapToContinue();
    // At 0.5 s the first card has entered and the second is on its way, so the purge meets both a
    // moving stack and waiting cards.
    run(0.5);
    const int sounded = sounds->achievements;
    overlay->purge();
    EXPECT_EQ(overlayLayer->numChildren(), 0u);
    run(10);
    EXPECT_EQ(sounds->achievements, sounded);
    EXPECT_EQ(overlayLayer->numChildren(), 0u);
    EXPECT_EQ(platform::FrameClock::main().size(), clockMembers);
    // A new stack starts at the first slot.
    auto next = std::make_shared<AchievementNotification>(honor());
    overlay->achievements->showNotification(next);
    run(0.5);
    EXPECT_FLOAT_EQ(next->y(), 360 - 2 * 92);
    overlay->purge();
    // A second purge finds nothing left and must do no harm.
    overlay->purge();
}

TEST_F(OverlayTest, UnknownHonorGetsNoCard) {
    overlay->achievements->showHonorById(987654);
    // The null pointer is given a type because a bare nullptr would fit the overload for cards as
    // well and not compile.
    overlay->achievements->showNotification(std::shared_ptr<const HonorDataModel>());
    run(1);
    EXPECT_EQ(overlayLayer->numChildren(), 0u);
}

TEST_F(OverlayTest, TapLinePulses) {
    // Removing a line that was not shown must be harmless.
    overlay->removeTapToContinue();
    overlay->showTapToContinue();
    auto line = overlay->tapLine();
    ASSERT_TRUE(line);
    run(1.0 / 60);
    // Alpha swings 0.45 to either side of 0.55, starting upwards: 1 at 0.65 s and 0.1 at 1.95 s,
    // so a full swing takes 2.6 s.
    EXPECT_NEAR(line->alpha(), 0.55, 0.03);
    run(0.65 - 1.0 / 60);
    EXPECT_NEAR(line->alpha(), 1, 0.01);
    run(1.3);
    EXPECT_NEAR(line->alpha(), 0.1, 0.01);
    overlay->removeTapToContinue();
    EXPECT_EQ(overlayLayer->numChildren(), 0u);
}

} // namespace
