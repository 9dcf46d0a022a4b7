// The power bar on a real match: the releases that shoot and those that do
// not, under each way the HUD holds the bar (rotated, mirrored, scaled), and
// the bar's geometry for both orientations and screen shapes.
#include <numbers>

#include "AimingFixture.h"
#include "platform/display/Stage.h"
#include "ui/hud/aiming/PowerBarContainer.h"

namespace {

using platform::TouchPhase;

// How the HUD holds the bar, and the stage direction that adds power there.
struct Holding {
    const char* name;
    int orientation;
    float rotation;
    float scaleX, scaleY;  // the holder's mirroring
    float barScale;        // the HUD's scale factor
    float pullX, pullY;
};

const Holding kHoldings[] = {
    {"HorizontalLeftToRight", PowerBar::ORIENTATION_HORIZONTAL, 0, 1, 1, 1, -1, 0},
    {"HorizontalRightToLeft", PowerBar::ORIENTATION_HORIZONTAL, 0, -1, 1, 1, 1, 0},
    {"VerticalLeftToRight", PowerBar::ORIENTATION_VERTICAL, -std::numbers::pi_v<float> / 2, 1, 1, 1, 0, 1},
    {"VerticalRightToLeft", PowerBar::ORIENTATION_VERTICAL, -std::numbers::pi_v<float> / 2, 1, -1, 1, 0, 1},
    {"HorizontalAtScaleOneAndAHalf", PowerBar::ORIENTATION_HORIZONTAL, 0, 1, 1, 1.5f, -1, 0},
};

// Finger movements in full-power units along the pull (negative: the other
// way), then the lift.
struct Release {
    const char* name;
    std::vector<double> moves;
    bool shoots;
    int power;  // the controller's power when the shot is played
    std::vector<double> drags;  // what the bar reported, in order
};

const Release kReleases[] = {
    // The travel is 50 units: one unit is a drag of exactly 0.02.
    {"ExactlyTheThreshold", {0.02}, false, 0, {0.02, 0}},
    {"JustAboveTheThreshold", {0.0225}, true, 22, {0.0225}},
    {"PullOneAndAHalf", {1.5}, true, 999, {1.5}},
    {"PullOneAndAHalfThenBackFortyPercent", {1.5, -0.4}, true, 999, {1.5, 1.1}},
    {"WrongWay", {-0.2}, false, 0, {-0.2, 0}},
    {"StillTap", {}, false, 0, {}},
};

struct Case {
    Holding holding;
    Release release;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& h : kHoldings)
        for (const auto& r : kReleases) out.push_back({h, r});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.holding.name << " " << c.release.name; }

class PowerBarRelease : public AimingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PowerBarRelease, ShootsOnlyPastTheThresholdAtTheClampedPower) {
    const Holding& h = GetParam().holding;
    const Release& r = GetParam().release;
    MatchHarness m;
    m.frames(1);
    ASSERT_TRUE(m.game->currentPlayerCanShoot());

    auto holder = PowerBarContainer::create();
    auto& bar = *holder->cuePowerBar;
    bar.setOrientation(h.orientation);
    bar.setScale(h.barScale);
    holder->setRotation(h.rotation);
    holder->setScaleX(h.scaleX);
    holder->setScaleY(h.scaleY);
    holder->setPosition(640, 400);
    m.stage->addChild(holder);
    // Wired as the HUDs wire it.
    std::vector<double> drags;
    int releases = 0;
    bar.callbacks.onDrag = [&](double d) {
        drags.push_back(d);
        m.game->localControl->dispatchEventWith("changePower", d);
    };
    bar.callbacks.onRelease = [&] {
        ++releases;
        m.game->localControl->dispatchEventWith("playShot");
    };
    int shots = 0, shotPower = -1;
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.addEventListener("playShot", [&](platform::Event&) {
        ++shots;
        shotPower = ctrl.selectedPower();
    });

    const auto area = bar.touchArea()->getBounds(m.stage.get());
    float x = area.x + area.width / 2, y = area.y + area.height / 2;
    m.stage->injectTouch(TouchPhase::Began, 0, x, y);
    const double unit = bar.travel() * h.barScale;  // stage pixels per full power
    for (double mv : r.moves) {
        x += static_cast<float>(h.pullX * mv * unit);
        y += static_cast<float>(h.pullY * mv * unit);
        m.stage->injectTouch(TouchPhase::Moved, 0, x, y);
    }
    m.stage->injectTouch(TouchPhase::Ended, 0, x, y);

    ASSERT_EQ(drags.size(), r.drags.size());
    for (std::size_t i = 0; i < drags.size(); ++i) EXPECT_NEAR(drags[i], r.drags[i], 1e-6) << "report " << i;
    EXPECT_EQ(releases, r.shoots ? 1 : 0);
    EXPECT_EQ(shots, r.shoots ? 1 : 0);
    if (r.shoots) {
        EXPECT_EQ(shotPower, r.power);
    }
    EXPECT_EQ(ctrl.selectedPower(), 0) << "the power returns to 0 after a release either way";
    EXPECT_EQ(bar.drag(), 0);
    EXPECT_EQ(m.game->phase().isOngoingShot(), r.shoots);
}

INSTANTIATE_TEST_SUITE_P(Holdings, PowerBarRelease, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.holding.name) + "_" + i.param.release.name;
                         });

// A lift without movement after a drag in the same turn takes the power back
// to 0; the turn's end forgets that there was a drag.
TEST_F(AimingTest, PowerBarTapAfterADragResetsAndTheTurnEndForgetsIt) {
    auto bar = PowerBar::create();
    auto stage = platform::Stage::create(1280, 720);
    stage->addChild(bar);
    bar->setPosition(100, 100);
    std::vector<double> drags;
    bar->callbacks.onDrag = [&](double d) { drags.push_back(d); };
    const auto a = bar->touchArea()->getBounds(stage.get());
    const float x = a.x + a.width / 2, y = a.y + a.height / 2;
    stage->injectTouch(TouchPhase::Began, 0, x, y);
    stage->injectTouch(TouchPhase::Moved, 0, x + 5, y);
    stage->injectTouch(TouchPhase::Ended, 0, x + 5, y);
    EXPECT_EQ(drags, (std::vector<double>{-0.1, 0}));
    stage->injectTouch(TouchPhase::Began, 0, x, y);
    stage->injectTouch(TouchPhase::Ended, 0, x, y);
    EXPECT_EQ(drags.size(), 3u);
    EXPECT_TRUE(bar->dragging());
    bar->onTurnEnd();
    EXPECT_FALSE(bar->dragging());
    stage->injectTouch(TouchPhase::Began, 0, x, y);
    stage->injectTouch(TouchPhase::Ended, 0, x, y);
    EXPECT_EQ(drags.size(), 3u);
}

// A disabled bar fades out and takes no touch; enabled again it fades in.
TEST_F(AimingTest, PowerBarFadesAndIgnoresTouchesWhileDisabled) {
    auto bar = PowerBar::create();
    auto stage = platform::Stage::create(1280, 720);
    stage->addChild(bar);
    int drags = 0;
    bar->callbacks.onDrag = [&](double) { ++drags; };
    bar->setEnabled(false);
    for (int i = 1; i <= 3; ++i) {
        bar->advanceTime(FRAME);
        EXPECT_NEAR(bar->alpha(), std::pow(0.875, i), 1e-6);
    }
    const auto a = bar->touchArea()->getBounds(stage.get());
    const float x = a.x + a.width / 2, y = a.y + a.height / 2;
    stage->injectTouch(TouchPhase::Began, 0, x, y);
    stage->injectTouch(TouchPhase::Moved, 0, x - 20, y);
    stage->injectTouch(TouchPhase::Ended, 0, x - 20, y);
    EXPECT_EQ(drags, 0);
    bar->setEnabled(true);
    const double before = bar->alpha();
    bar->advanceTime(FRAME);
    EXPECT_NEAR(bar->alpha(), before + (1 - before) * 0.125, 1e-6);
}

// The cue's tip end shows inside the bar at power 0; at full power it has
// slid W - 6 back.
TEST_F(AimingTest, PowerBarCueSlidesWithThePower) {
    auto bar = PowerBar::create();
    const double W = pictureW("powerbar_bg");
    bar->advanceTime(FRAME);
    const auto& cue = *bar->cue();
    EXPECT_EQ(cue.x(), 0);
    EXPECT_NEAR(cue.x() - cue.pivotX() + cue.quadWidth(), W + 5, 1e-4) << "right end 5 past the bar";
    bar->setPower(1);
    bar->advanceTime(FRAME);
    EXPECT_NEAR(cue.x(), -(W - 6), 1e-4);
    bar->setPower(0.5);
    bar->advanceTime(FRAME);
    EXPECT_NEAR(cue.x(), -(W - 6) / 2, 1e-4);
    bar->setCueAsset("cue-7");
    EXPECT_EQ(cue.quadWidth(), pictureW("cue-7"));
    EXPECT_NEAR(cue.pivotX(), pictureW("cue-7") - W - 5, 1e-4);
}

struct Shape {
    const char* name;
    double w, h;
    double horizontalScale, verticalScale;
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class PowerBarShape : public AimingTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { makeApp(GetParam().w, GetParam().h); }
};

// Each orientation sizes the touch area for the screen's shape at once and
// leaves the mask as built; the bar reports its length across when vertical.
TEST_P(PowerBarShape, TouchAreaFollowsTheOrientation) {
    const double W = pictureW("powerbar_bg"), H = pictureH("powerbar_bg");
    auto bar = PowerBar::create();
    EXPECT_EQ(bar->orientation(), PowerBar::ORIENTATION_HORIZONTAL);
    for (int o : {PowerBar::ORIENTATION_VERTICAL, PowerBar::ORIENTATION_HORIZONTAL, PowerBar::ORIENTATION_VERTICAL}) {
        bar->setOrientation(o);
        const bool horizontal = o == PowerBar::ORIENTATION_HORIZONTAL;
        const double k = horizontal ? GetParam().horizontalScale : GetParam().verticalScale;
        EXPECT_NEAR(bar->touchAreaScale(), k, 1e-3);
        const auto& t = *bar->touchArea();
        EXPECT_EQ(t.quadWidth(), W);
        EXPECT_NEAR(t.quadHeight(), H * k, 1e-3);
        EXPECT_EQ(t.y(), -std::floor((H * bar->touchAreaScale() - H) / 2));
        EXPECT_EQ(t.alpha(), 0);
        EXPECT_EQ(bar->background()->scaleY(), horizontal ? -1 : 1);
        EXPECT_EQ(bar->cue()->y(), horizontal ? 10 : 5);
        EXPECT_EQ(bar->cueMask()->quadWidth(), W - 2);
        EXPECT_EQ(bar->cueMask()->quadHeight(), H);
        EXPECT_EQ(bar->cueMask()->x(), 2);
        EXPECT_EQ(bar->height(), horizontal ? H : W);
        // Bounds for layout: the background alone.
        const auto b = bar->getBounds(bar.get());
        EXPECT_NEAR(b.x, 0, 1e-4);
        EXPECT_NEAR(b.y, 0, 1e-4);
        EXPECT_NEAR(b.width, W, 1e-4);
        EXPECT_NEAR(b.height, H, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PowerBarShape,
                         ::testing::Values(Shape{"FourByThree", 1024, 768, 1.7, 1.3},
                                           Shape{"TwoByOne", 1440, 720, 0.9, 2.1}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

} // namespace
