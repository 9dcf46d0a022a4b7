// The fine-aim roller's steps on a real match and the spin circle's clamp,
// touched through the stage.
#include "AimingFixture.h"
#include "billiard/ctrl/PlayerController.h"
#include "platform/display/Stage.h"
#include "ui/hud/aiming/BallSpinSelector.h"
#include "ui/hud/aiming/PreciseAimingArea.h"

namespace {

using platform::TouchPhase;

struct AimMoves {
    const char* name;
    std::vector<float> moves;  // vertical, in the area's units, positive downward
    int steps;                 // controller steps the aim turns (9999 a turn)
};

struct FineAimCase {
    AimMoves moves;
    float hudScale;
};

const AimMoves kMoves[] = {
    // 9 x 0.00007 is just above one step of 2 pi / 9999.
    {"OneMoveOfNine", {9}, 1},
    {"ThreeMovesOfThreeAddUp", {3, 3, 3}, 1},
    {"EightIsLessThanAStep", {8}, 0},
    {"NinetyIsTenSteps", {90}, 10},
    {"UpwardTurnsBack", {-9}, -1},
};

std::vector<FineAimCase> fineAimCases() {
    std::vector<FineAimCase> out;
    for (const auto& m : kMoves)
        for (float s : {1.f, 1.5f}) out.push_back({m, s});
    return out;
}

void PrintTo(const FineAimCase& c, std::ostream* os) { *os << c.moves.name << " at " << c.hudScale; }

class FineAim : public AimingTest, public ::testing::WithParamInterface<FineAimCase> {};

TEST_P(FineAim, TurnsTheLocalAimByTheRunningAngle) {
    const auto& c = GetParam();
    MatchHarness m;
    m.frames(1);
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.forceSetAngleRadians(0);
    ASSERT_EQ(ctrl.selectedAngle(), 0);
    auto area = PreciseAimingArea::create(*m.game);
    area->setScale(c.hudScale);
    area->setPosition(1100, 200);
    m.stage->addChild(area);

    const auto t = area->touchArea()->getBounds(m.stage.get());
    const float x = t.x + t.width / 2;
    float y = t.y + 20;
    m.stage->injectTouch(TouchPhase::Began, 0, x, y);
    double moved = 0;
    for (float dy : c.moves.moves) {
        y += dy * c.hudScale;
        moved += dy;
        m.stage->injectTouch(TouchPhase::Moved, 0, x, y);
    }
    m.stage->injectTouch(TouchPhase::Ended, 0, x, y);
    const int expected = (c.moves.steps + PlayerController::MAX_ANGLE) % PlayerController::MAX_ANGLE;
    EXPECT_EQ(ctrl.selectedAngle(), expected);
    EXPECT_NEAR(area->angleRadians(), moved * PreciseAimingArea::DELTA_MULTIPLIER, 1e-7);
    // The ribs scroll with the finger, a full turn of the texture per background height.
    const double offset = std::fmod(-moved / pictureH("precise-roller-bg"), 1.0);
    EXPECT_NEAR(area->rollerOffsetY(), offset, 1e-5);
    ASSERT_TRUE(area->roller()->textureWindow());
    EXPECT_NEAR(area->roller()->textureWindow()->y, offset * PreciseAimingArea::RIBS, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Moves, FineAim, ::testing::ValuesIn(fineAimCases()),
                         [](const ::testing::TestParamInfo<FineAimCase>& i) {
                             return std::string(i.param.moves.name) + (i.param.hudScale == 1 ? "_Scale1" : "_Scale1_5");
                         });

// Disabled (the opponent's turn, a cue-ball drag) or with a controller that is
// not local, the roller leaves the aim alone; the running angle of a touch
// starts from the controller's angle.
TEST_F(AimingTest, FineAimIgnoresTouchesItMustNotAct) {
    MatchHarness m;
    m.frames(1);
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.forceSetAngleRadians(1000 * PlayerController::ANGLE_STEP + 1e-9);
    ASSERT_EQ(ctrl.selectedAngle(), 1000);
    auto area = PreciseAimingArea::create(*m.game);
    m.stage->addChild(area);
    // Without the table's own touch layer under it, a touch the roller does
    // not take aims nothing.
    m.game->touchHandler->displayObject()->removeFromParent();
    const auto t = area->touchArea()->getBounds(m.stage.get());
    auto drag = [&](float dy) {
        const float x = t.x + t.width / 2, y = t.y + 50;
        m.stage->injectTouch(TouchPhase::Began, 0, x, y);
        m.stage->injectTouch(TouchPhase::Moved, 0, x, y + dy);
        m.stage->injectTouch(TouchPhase::Ended, 0, x, y + dy);
    };
    area->setEnabled(false);
    drag(90);
    EXPECT_EQ(ctrl.selectedAngle(), 1000);
    for (int i = 1; i <= 2; ++i) {
        area->advanceTime(FRAME);
        EXPECT_NEAR(area->alpha(), std::pow(0.875, i), 1e-6);
    }
    area->setEnabled(true);
    ctrl.isLocal = false;
    drag(90);
    EXPECT_EQ(ctrl.selectedAngle(), 1000);
    ctrl.isLocal = true;
    drag(90);
    EXPECT_EQ(ctrl.selectedAngle(), 1010);
    EXPECT_NEAR(area->angleRadians(), 1000 * PlayerController::ANGLE_STEP + 90 * PreciseAimingArea::DELTA_MULTIPLIER, 1e-6);
}

struct RollerShape {
    const char* name;
    double w, h;
    double touchWidth;
};

void PrintTo(const RollerShape& c, std::ostream* os) { *os << c.name; }

class FineAimShape : public AimingTest, public ::testing::WithParamInterface<RollerShape> {
protected:
    void SetUp() override { makeApp(GetParam().w, GetParam().h); }
};

TEST_P(FineAimShape, TouchAreaWidensWithTheScreenCentredOnTheStrip) {
    MatchHarness m;
    auto area = PreciseAimingArea::create(*m.game);
    const auto& t = *area->touchArea();
    EXPECT_NEAR(t.quadWidth(), GetParam().touchWidth, 0.01);
    EXPECT_EQ(t.x(), -std::floor((t.quadWidth() - 50) / 2));
    EXPECT_EQ(t.quadHeight(), pictureH("precise-roller-bg"));
    EXPECT_EQ(area->roller()->x(), 10);
    EXPECT_EQ(area->roller()->quadWidth(), 31);
    EXPECT_EQ(area->roller()->quadHeight(), 336);
    ASSERT_TRUE(area->roller()->textureWindow());
    EXPECT_EQ(area->roller()->textureWindow()->width, 1);
    EXPECT_EQ(area->roller()->textureWindow()->height, 55);
    const auto b = area->getBounds(area.get());
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.width, pictureW("precise-roller-bg"));
}

INSTANTIATE_TEST_SUITE_P(Screens, FineAimShape,
                         ::testing::Values(RollerShape{"FourByThree", 1024, 768, 65},
                                           RollerShape{"SixteenByNine", 1280, 720, 91.67},
                                           RollerShape{"TwoByOne", 1440, 720, 105}),
                         [](const ::testing::TestParamInfo<RollerShape>& i) { return std::string(i.param.name); });

// Spin selection: a touch anywhere (even beyond the drawn circle) selects the
// point nearest to it inside the circle; x to the right, y upward.
struct SpinTouch {
    const char* name;
    float px, py;  // from the centre, in the background's units, y downward
    double x, y;
};

void PrintTo(const SpinTouch& c, std::ostream* os) { *os << c.name; }

class SpinClamp : public AimingTest, public ::testing::WithParamInterface<SpinTouch> {};

TEST_P(SpinClamp, SelectsThePointInsideTheCircle) {
    const auto& c = GetParam();
    auto stage = platform::Stage::create(1280, 720);
    auto sel = BallSpinSelector::create(true, 0.3, -0.2);
    ASSERT_EQ(sel->maxSelectorRadius(), 90);
    sel->setScale(1.5f);
    sel->setPosition(640, 360);
    stage->addChild(sel);
    EXPECT_EQ(sel->getSpin().x, 0.3);
    std::vector<std::pair<double, double>> picked;
    int finished = 0, triggered = 0;
    sel->setSpinSelectedCallback([&](double x, double y) { picked.emplace_back(x, y); });
    sel->setFinishedCallback([&] { ++finished; });
    sel->addEventListener(BallSpinSelector::TRIGGERED, [&](platform::Event&) { ++triggered; });

    const float x = 640 + c.px * 1.5f, y = 360 + c.py * 1.5f;
    // The touch begins a little off the centre, where it already selects.
    stage->injectTouch(TouchPhase::Began, 0, 640 + 15 * 1.5f, 360 + 15 * 1.5f);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_NEAR(picked.back().first, 15.0 / 90, 1e-5);
    EXPECT_NEAR(picked.back().second, -15.0 / 90, 1e-5);
    stage->injectTouch(TouchPhase::Moved, 0, x, y);
    EXPECT_EQ(finished, 0);
    stage->injectTouch(TouchPhase::Ended, 0, x, y);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_NEAR(picked.back().first, c.x, 1e-4);
    EXPECT_NEAR(picked.back().second, c.y, 1e-4);
    EXPECT_NEAR(sel->getSpin().x, c.x, 1e-4);
    EXPECT_NEAR(sel->getSpin().y, c.y, 1e-4);
    EXPECT_LE(std::hypot(sel->getSpin().x, sel->getSpin().y), 1 + 1e-9);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(triggered, 1);
    // The dot follows on the next frame, at the full travel radius.
    platform::FrameClock::main().advanceTime(FRAME);
    EXPECT_NEAR(sel->selector()->x(), c.x * 90, 1e-3);
    EXPECT_NEAR(sel->selector()->y(), -c.y * 90, 1e-3);
}

const double kDiag = std::sqrt(0.5);
INSTANTIATE_TEST_SUITE_P(Touches, SpinClamp,
                         ::testing::Values(SpinTouch{"Centre", 0, 0, 0, 0}, SpinTouch{"RightEdge", 90, 0, 1, 0},
                                           SpinTouch{"TopEdge", 0, -90, 0, 1},
                                           SpinTouch{"ExactlyTheRadiusLeft", -90, 0, -1, 0},
                                           SpinTouch{"Inside", 45, -45, 0.5, 0.5},
                                           SpinTouch{"BeyondTheRight", 150, 0, 1, 0},
                                           SpinTouch{"BeyondTheBottomRight", 100, 100, kDiag, -kDiag},
                                           SpinTouch{"FarOffTheSelector", -400, 0, -1, 0}),
                         [](const ::testing::TestParamInfo<SpinTouch>& i) { return std::string(i.param.name); });

// The small button only shows the point (at 0.89 of its travel) and raises
// "triggered" when tapped; disabled it is grey and takes no tap.
TEST_F(AimingTest, SpinButtonShowsThePointAndIsTappedOnlyWhileEnabled) {
    auto stage = platform::Stage::create(1280, 720);
    auto btn = BallSpinSelector::create();
    ASSERT_EQ(btn->maxSelectorRadius(), 29);
    EXPECT_EQ(btn->radiusFixer(), 0.89);
    btn->setPosition(100, 100);
    stage->addChild(btn);
    int triggered = 0, picked = 0;
    btn->addEventListener(BallSpinSelector::TRIGGERED, [&](platform::Event&) { ++triggered; });
    btn->setSpinSelectedCallback([&](double, double) { ++picked; });
    btn->setSpin(1, 0);
    platform::FrameClock::main().advanceTime(FRAME);
    EXPECT_NEAR(btn->selector()->x(), 29 * 0.89, 1e-4);
    btn->setSpin(0, 1);
    platform::FrameClock::main().advanceTime(FRAME);
    EXPECT_NEAR(btn->selector()->y(), -29 * 0.89, 1e-4);

    auto tap = [&](float dx) {
        stage->injectTouch(TouchPhase::Began, 0, 100 + dx, 100);
        stage->injectTouch(TouchPhase::Ended, 0, 100 + dx, 100);
    };
    tap(20);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(picked, 0) << "the button's touch does not move the point";
    EXPECT_EQ(btn->getSpin().y, 1);

    btn->setEnabled(false);
    EXPECT_EQ(btn->bg()->tint(), 0x777777u);
    EXPECT_EQ(btn->selector()->tint(), 0x777777u);
    tap(0);
    EXPECT_EQ(triggered, 1);
    btn->setEnabled(true);
    EXPECT_EQ(btn->bg()->tint(), 0xFFFFFFu);
    tap(0);
    EXPECT_EQ(triggered, 2);

    // Disposed, it leaves the clock.
    const auto members = platform::FrameClock::main().size();
    btn->dispose();
    EXPECT_EQ(platform::FrameClock::main().size(), members - 1);
}

// Without its pictures (both placeholders, one size) the selector has no
// travel: a touch selects nothing rather than a point that is not a number.
TEST_F(AimingTest, SpinSelectorWithoutTravelSelectsNothing) {
    App::_I_().assets->purge();
    auto stage = platform::Stage::create(1280, 720);
    auto sel = BallSpinSelector::create(true, 0.25, 0.5);
    ASSERT_EQ(sel->maxSelectorRadius(), 0);
    sel->setPosition(640, 360);
    stage->addChild(sel);
    int picked = 0, triggered = 0;
    sel->setSpinSelectedCallback([&](double, double) { ++picked; });
    sel->addEventListener(BallSpinSelector::TRIGGERED, [&](platform::Event&) { ++triggered; });
    const auto b = sel->bg()->getBounds(stage.get());
    stage->injectTouch(TouchPhase::Began, 0, b.x + 1, b.y + 1);
    stage->injectTouch(TouchPhase::Ended, 0, b.x + 1, b.y + 1);
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(sel->getSpin().x, 0.25);
    EXPECT_EQ(sel->getSpin().y, 0.5);
    sel->dispose();
}

} // namespace
