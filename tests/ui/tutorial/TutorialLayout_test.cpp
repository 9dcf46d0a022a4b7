// The tutorial HUD's layout on the real match: both directions, both power
// bar orientations, 4:3 and 16:9 stages; and its controls driven by touch.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "ui/tutorial/TutorialFixture.h"

#include "billiard/PoolGamePhase.h"
#include "ui/hud/aiming/PowerBar.h"

namespace {

struct LayoutCase {
    const char* name;
    bool rtl;
    int orientation;  // 0 vertical, 1 horizontal
    int width, height;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase LAYOUTS[] = {
    {"LeftToRightVerticalWide", false, 0, 1280, 720},   {"RightToLeftVerticalWide", true, 0, 1280, 720},
    {"LeftToRightHorizontalWide", false, 1, 1280, 720}, {"RightToLeftHorizontalWide", true, 1, 1280, 720},
    {"LeftToRightVerticalFourThree", false, 0, 1024, 768}, {"RightToLeftVerticalFourThree", true, 0, 1024, 768},
    {"LeftToRightHorizontalFourThree", false, 1, 1024, 768}, {"RightToLeftHorizontalFourThree", true, 1, 1024, 768},
};

class TutorialLayout : public TutorialTest, public ::testing::WithParamInterface<LayoutCase> {};

// The leading edge's distance of a box: from the left in left-to-right
// layout, from the right otherwise.
float fromLeading(const platform::Rectangle& b, bool rtl, float W) { return rtl ? W - (b.x + b.width) : b.x; }
float fromTrailing(const platform::Rectangle& b, bool rtl, float W) { return rtl ? b.x : W - (b.x + b.width); }

TEST_P(TutorialLayout, ControlsHintAndArrowStandWhereTheDirectionAndTheBarPutThem) {
    const auto& c = GetParam();
    if (c.rtl) setFarsi();
    prefs->setPowerBarOrientation(c.orientation);
    build(c.width, c.height);
    const float W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    const float s = H / 720, A = W / H;
    const float k = 0.7f - 1.2f * (1.66667f - A);  // the side inset factor: 0.3 at 4:3, ~0.83 at 16:9
    EXPECT_EQ(hud->isPowerBarHorizontal(), c.orientation == 1);
    EXPECT_EQ(hud->powerBarHolder()->cuePowerBar->orientation(), c.orientation);
    EXPECT_FLOAT_EQ(hud->width(), W);
    EXPECT_FLOAT_EQ(hud->height(), H);

    const auto bar = hud->powerBarHolder()->cuePowerBar->getBounds(hud.get());
    const auto roller = hud->fineAim()->getBounds(hud.get());
    if (c.orientation == 0) {
        // Standing at the leading edge, its long side up from 0.55 (H + its length).
        EXPECT_GT(bar.height, bar.width);
        EXPECT_NEAR(fromLeading(bar, c.rtl, W), 25 * k * s, 1);
        EXPECT_NEAR(bar.y + bar.height, 0.55f * (H + bar.height), 1);
    } else {
        // Lying on the bottom edge, centred 0.3 W from the leading edge.
        EXPECT_GT(bar.width, bar.height);
        EXPECT_NEAR(fromLeading(bar, c.rtl, W) + bar.width / 2, 0.3f * W, 1);
        EXPECT_NEAR(bar.y + bar.height, H, 1);
    }
    EXPECT_NEAR(hud->powerBarHolder()->cuePowerBar->scaleX(), s, 1e-4);
    // The roller at the trailing edge, at a vertical bar's height whatever the bar.
    EXPECT_NEAR(fromTrailing(roller, c.rtl, W), 25 * k * s, 1);
    EXPECT_NEAR(roller.y + roller.height, 0.55f * (H + roller.height), 1);
    // The back button in the leading top corner.
    const auto back = centreIn(*hud->backBtn(), hud.get());
    const float m = std::floor(std::floor(94 * s) / 2);
    EXPECT_NEAR(back.x, c.rtl ? W - m : m, 0.5f);
    EXPECT_NEAR(back.y, m, 0.5f);
    // The hint line centred along the top, 30 units down.
    const auto hint = hud->header()->getBounds(hud.get());
    EXPECT_NEAR(hint.x + hint.width / 2, W / 2, 1);
    EXPECT_NEAR(hint.y, 30 * s, 0.5f);

    // The arrow points at the bar from 10 units away.
    auto& arrow = *hud->powerbarArrow();
    const auto a = arrow.getBounds(hud.get());
    if (c.orientation == 0) {
        EXPECT_NEAR(arrow.rotation(), (c.rtl ? -1 : 1) * std::numbers::pi / 2, 1e-4);
        const float gap = c.rtl ? bar.x - (a.x + a.width) : a.x - (bar.x + bar.width);
        EXPECT_NEAR(gap, 10 * s, 1.5f);
        EXPECT_NEAR(a.y + a.height / 2, 0.55f * H, 1);
    } else {
        EXPECT_NEAR(arrow.rotation(), 0, 1e-4);
        EXPECT_NEAR(a.x + a.width / 2, c.rtl ? 0.7f * W : 0.3f * W, 1);
        EXPECT_NEAR(bar.y - (a.y + a.height), 10 * s, 1.5f);
    }

    // Bobbing moves the arrow towards the bar and back, 15 units.
    run(0.8);
    tap(*hud->welcomePopup()->okButton());
    run(0.8);
    const float x0 = arrow.x(), y0 = arrow.y();
    dragAim(CX + 250, CY, CX + 250, CY + 8);
    ASSERT_EQ(hud->state(), TutorialHud::State::PowerBarHint);
    EXPECT_FLOAT_EQ(arrow.x(), x0) << "placed again where it was";
    EXPECT_FLOAT_EQ(arrow.y(), y0);
    run(1.0);
    ASSERT_TRUE(hud->isBobbing());
    float far = 0;
    for (int i = 0; i < 60; ++i) {
        run(1.0 / 60);
        const float towards = c.orientation == 1 ? arrow.y() - y0 : (c.rtl ? arrow.x() - x0 : x0 - arrow.x());
        far = std::max(far, towards);
        EXPECT_GE(towards, -0.01f);
    }
    EXPECT_NEAR(far, 15 * s, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialLayout, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

using TutorialControls = TutorialTest;

TEST_F(TutorialControls, BarAndRollerWorkOnlyWhileTheShooterAims) {
    build();
    run(0.8);
    tap(*hud->welcomePopup()->okButton());
    run(1);
    auto& bar = *hud->powerBarHolder()->cuePowerBar;
    EXPECT_TRUE(bar.enabled());
    EXPECT_TRUE(hud->fineAim()->enabled());
    game->setPhase(PoolGamePhase::ONGOING_SHOT);
    run(1.0 / 60);
    EXPECT_FALSE(bar.enabled());
    EXPECT_FALSE(hud->fineAim()->enabled());
    game->setPhase(PoolGamePhase::AIMING);
    run(1.0 / 60);
    EXPECT_TRUE(bar.enabled());
    EXPECT_TRUE(hud->fineAim()->enabled());
}

struct PullCase {
    const char* name;
    bool rtl;
    int orientation;
};
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }
class TutorialPull : public TutorialTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(TutorialPull, PullingAndReleasingTheBarBreaksAndTheRollerTurnsTheAimFinely) {
    if (GetParam().rtl) setFarsi();
    prefs->setPowerBarOrientation(GetParam().orientation);
    build();
    run(0.8);
    tap(*hud->welcomePopup()->okButton());
    run(1);
    // Fine aim: a drag along the roller turns the cue by a little.
    const auto r = hud->fineAim()->getBounds(stage.get());
    const int before = aim();
    const float rx = r.x + r.width / 2, ry = r.y + r.height / 2;
    stage->injectTouch(platform::TouchPhase::Began, 0, rx, ry);
    run(1.0 / 60);
    stage->injectTouch(platform::TouchPhase::Moved, 0, rx, ry + 60);
    run(1.0 / 60);
    stage->injectTouch(platform::TouchPhase::Ended, 0, rx, ry + 60);
    run(1.0 / 60);
    EXPECT_NE(aim(), before);
    EXPECT_LT(std::abs(aim() - before), 100) << "fine aim turns by little";
    EXPECT_EQ(hud->state(), TutorialHud::State::PowerBarHint);
    // The bar: pulled toward its start, as the holder turns and mirrors it:
    // down when it stands, toward the leading edge when it lies.
    auto& bar = *hud->powerBarHolder()->cuePowerBar;
    const auto origin = bar.localToGlobal({0, 0});
    const auto back1 = bar.localToGlobal({-1, 0});
    const float ux = back1.x - origin.x, uy = back1.y - origin.y;
    if (GetParam().orientation == 0) {
        EXPECT_NEAR(ux, 0, 1e-3);
        EXPECT_GT(uy, 0);
    } else {
        EXPECT_NEAR(uy, 0, 1e-3);
        EXPECT_EQ(ux < 0, !GetParam().rtl);
    }
    const auto b = bar.getBounds(stage.get());
    const float length = static_cast<float>(bar.travel() * bar.scaleX());
    const float bx = b.x + b.width / 2 - ux * length * 0.3f, by = b.y + b.height / 2 - uy * length * 0.3f;
    stage->injectTouch(platform::TouchPhase::Began, 0, bx, by);
    run(1.0 / 60);
    for (int i = 1; i <= 10; ++i) {
        stage->injectTouch(platform::TouchPhase::Moved, 0, bx + ux * length * 0.06f * i, by + uy * length * 0.06f * i);
        run(1.0 / 60);
    }
    EXPECT_NEAR(game->currentPlayer().ctrl().powerNormalized(), 0.6, 0.05);
    stage->injectTouch(platform::TouchPhase::Ended, 0, bx + ux * length * 0.6f, by + uy * length * 0.6f);
    run(1.0 / 60);
    EXPECT_FALSE(game->phase().isAiming()) << "the release played the break";
    ASSERT_TRUE(runUntil([&] { return hud->state() == TutorialHud::State::Ready; }, 60));
}

const PullCase PULLS[] = {
    {"LeftToRightVertical", false, 0},
    {"RightToLeftVertical", true, 0},
    {"LeftToRightHorizontal", false, 1},
    {"RightToLeftHorizontal", true, 1},
};
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialPull, ::testing::ValuesIn(PULLS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
