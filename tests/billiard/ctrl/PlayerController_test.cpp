/*
 * Checks how a player's angle, power and spin are stored and announced, and how touches on the
 * table turn into them. The first tests drive a bare controller through Ctrl. The later ones send
 * touches through a LocalControlTouchHandler to a LocalPlayerController, with Host supplying the
 * table geometry and a clock that moves only when a test sets it. Results are read from the
 * controller or gathered from its events.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "billiard/ctrl/ILocalControlSource.h"
#include "billiard/ctrl/ITouchAimHost.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/ctrl/LocalPlayerController.h"
#include "billiard/ctrl/PlayerControlEventDispatcher.h"

using platform::TouchPhase;
using platform::Vec2;

namespace {

// Exposes the setters the subclasses use.
class Ctrl : public PlayerController {
public:
    using PlayerController::setAngle;
    using PlayerController::setAngleFromRadians;
    using PlayerController::setPower;
    using PlayerController::setPowerFromNormal;
};

TEST(PlayerController, AngleWrapsAndRadiansTruncate) {
    Ctrl c;
    struct Case {
        int in, out;
    };
    // Angles wrap by 9999 steps: -1 becomes 9998, 10000 becomes 1, and -10000 needs two turns to
    // reach 9998. The value 9999 itself stays and is not folded to 0.
    for (auto [in, out] : {Case{-1, 9998}, Case{10000, 1}, Case{9999, 9999}, Case{0, 0}, Case{-10000, 9998}}) {
        c.setAngle(in);
        EXPECT_EQ(c.selectedAngle(), out) << in;
    }
    c.setAngleFromRadians(-0.1);
    // -0.1 / (2 * pi) * 9999 is about -159.14. It is cut to -159 before the wrap adds 9999, which
    // gives 9840; cutting after the wrap would give 9839.
    EXPECT_EQ(c.selectedAngle(), 9840);
    c.setAngleFromRadians(1e300);  // nonsense from outside changes nothing harmful
    EXPECT_GE(c.selectedAngle(), 0);
    EXPECT_LE(c.selectedAngle(), 9999);
}

TEST(PlayerController, PowerClampsFromNormal) {
    Ctrl c;
    struct Case {
        double in;
        int out;
    };
    // The result is cut, not rounded: 0.5 * 999 = 499.5 becomes 499. Inputs outside 0..1 end at 0
    // or 999.
    for (auto [in, out] : {Case{0.5, 499}, Case{1.3, 999}, Case{-0.2, 0}, Case{1.0, 999}}) {
        c.setPowerFromNormal(in);
        EXPECT_EQ(c.selectedPower(), out) << in;
    }
    // The last case left the power at 999, which reads back as exactly 1.
    EXPECT_DOUBLE_EQ(c.powerNormalized(), 1.0);
}

// The launch multiplies the spin into the cue ball's torque and spin, so it
// stays a number within -1..1 whoever sets it.
TEST(PlayerController, SpinStaysWithinItsRange) {
    Ctrl c;
    int spins = 0;
    c.addEventListener(PlayerControlEvent::SET_SPIN, [&](platform::Event&) { ++spins; });
    struct Case {
        double x, y;
        Vec2 stored;
    };
    // The components are clamped separately, so 1.5 and -3 become 1 and -1, and a value already in
    // range stays as given.
    for (const Case& k : {Case{0.5, -1, {0.5, -1}}, Case{1.5, -3, {1, -1}}, Case{-1e300, 1e300, {-1, 1}},
                          Case{0, 0.25, {0, 0.25}}}) {
        c.setSpin(k.x, k.y);
        EXPECT_EQ(c.SPIN(), k.stored) << k.x << ", " << k.y;
    }
    // One event for each of the four cases, including those that were clamped.
    EXPECT_EQ(spins, 4);
    // A single bad component refuses the whole spin, whichever side it is on. The spin given with
    // a forced shot is held to the same rule.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        c.setSpin(bad, 0);
        c.setSpin(0, bad);
        c.forcePlayShot(10, 500, Vec2(bad, bad));
    }
    EXPECT_EQ(c.SPIN(), Vec2(0, 0.25)) << "a spin that is not finite is refused";
    // The count has not moved, so a refused spin raises no event either.
    EXPECT_EQ(spins, 4);
}

TEST(PlayerController, DisabledRaisesNothingButSpin) {
    Ctrl c;
    int shots = 0, powers = 0, spins = 0;
    PlayerControlListeners l;
    l.onPlayShot = [&](platform::Event&) { ++shots; };
    l.onChangePower = [&](platform::Event&) { ++powers; };
    c.addListeners(l);
    c.addEventListener(PlayerControlEvent::SET_SPIN, [&](platform::Event& e) {
        ++spins;
        EXPECT_EQ(e.dataAs<Vec2>(), Vec2(0.5, -0.25));
    });
    // The controller has not been enabled yet, so the power is neither announced nor stored, and
    // the shot does not go out.
    c.setPower(500);
    c.playShot();
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(powers, 0);
    EXPECT_EQ(c.selectedPower(), 0);
    c.setSpin(0.5, -0.25);
    EXPECT_EQ(spins, 1);

    int powerSeen = -1;
    l.onPlayShot = nullptr;
    c.removeListeners(l);
    PlayerControlListeners l2;
    // The power has to be read inside the listener, because it is back at 0 once playShot returns.
    l2.onPlayShot = [&](platform::Event&) { powerSeen = c.selectedPower(); };
    c.addListeners(l2);
    c.enable();
    EXPECT_EQ(powers, 0) << "the first bundle was unhooked";
    c.setPower(700);
    c.playShot();
    EXPECT_EQ(powerSeen, 700) << "listeners read the power of the shot";
    EXPECT_EQ(c.selectedPower(), 0);
}

// A table whose centre sits at (640, 360) on the stage, 100 pixels per unit,
// cue ball at (-2.5, 0), with a clock the test moves.
class Host : public ITouchAimHost, public ILocalControlSource {
public:
    bool dragAllowed = false;
    Vec2 cue{-2.5, 0};
    double now = 0;
    // Holds what the test puts there and does not follow the controller, so a test that aims twice
    // copies the new angle over itself.
    double angle = 0;
    LocalControlTouchHandler* layer = nullptr;
    PlayerControlEventDispatcher channel;
    bool draggingAllowed() const override { return dragAllowed; }
    Vec2 cueBallPosition() const override { return cue; }
    double cueBallRadius() const override { return 0.147; }
    // Limits x to -2.5395 at most and leaves y alone, so a drag to the right shows whether the
    // correction was applied.
    void findClosestSafeSpotForCueBall(Vec2& v) override { v.x = std::min(v.x, -2.5395); }
    double currentAngleRadians() const override { return angle; }
    Vec2 tableCentreOnStage() const override { return {640, 360}; }
    double pixelsPerUnit() const override { return 100; }
    double nowMillis() const override { return now; }
    LocalControlTouchHandler* touchLayer() override { return layer; }
    PlayerControlEventDispatcher* controlChannel() override { return &channel; }
};

class TouchAim : public ::testing::Test {
protected:
    // The order of these members matters: the touch layer is built from the host and the game
    // dispatcher, and the controller from the host.
    Host host;
    platform::EventDispatcher game;
    LocalControlTouchHandler layer{host, game};
    LocalPlayerController ctrl{host};
    std::vector<std::string> drags;

    void SetUp() override {
        // The host answers null for its touch layer until this point, so the pointer is set before
        // the controller is enabled.
        host.layer = &layer;
        PlayerControlListeners l;
        ctrl.addEventListener(PlayerControlEvent::BALL_DRAG_BEGIN, [&](platform::Event&) { drags.push_back("begin"); });
        ctrl.addEventListener(PlayerControlEvent::BALL_DRAG_MOVE, [&](platform::Event& e) {
            auto v = e.dataAs<Vec2>();
            // std::to_string writes six decimals, which is why the tests expect "move -2.539500".
            drags.push_back("move " + std::to_string(v.x));
        });
        ctrl.addEventListener(PlayerControlEvent::BALL_DRAG_END, [&](platform::Event&) { drags.push_back("end"); });
        ctrl.enable();
    }
    // A touch at a table point.
    void touch(TouchPhase ph, double x, double y) {
        // Converts table units to stage pixels: the cue ball at (-2.5, 0) lies at (390, 360). A
        // larger y is further down the stage.
        TouchInput t{ph, 640 + x * 100, 360 + y * 100};
        layer.onTouch(&t);
    }
};

TEST_F(TouchAim, SweepTurnsTheCueByTheSweptAngle) {
    touch(TouchPhase::Began, -1.5, 0);       // straight right of the cue ball
    // Half a second is too long for a tap, so the sweep alone decides the angle.
    host.now = 500;
    touch(TouchPhase::Moved, -2.5, 1);        // straight below: +90 degrees
    // The angle is stored in steps of 2 * pi / 9999, about 0.00063, so the tolerance leaves room
    // for the value being cut to a whole step.
    EXPECT_NEAR(ctrl.angleRadians(), 1.5707, 0.001);
    touch(TouchPhase::Ended, -2.5, 1);
    EXPECT_NEAR(ctrl.angleRadians(), 1.5707, 0.001) << "a slow release does not tap-aim";
}

TEST_F(TouchAim, QuickTapAimsAtThePointInsideTheOutline) {
    touch(TouchPhase::Began, -2.5, -1);  // straight above the cue ball
    // Exactly 150 ms still counts as a tap; the 151 ms used further down do not.
    host.now = 150;
    touch(TouchPhase::Ended, 0, 0);
    // The aim follows the point where the touch began, straight above the ball. The release point
    // (0, 0) would have given an angle of 0.
    EXPECT_NEAR(ctrl.angleRadians(), 2 * 3.14159265 - 1.5708, 0.001);

    touch(TouchPhase::Began, 0, 6);  // outside the widened outline
    touch(TouchPhase::Ended, 0, 6);
    EXPECT_NEAR(ctrl.angleRadians(), 2 * 3.14159265 - 1.5708, 0.001);

    // Brings the host's angle in line with the controller's, so a touch without a sweep has no
    // reason to change the aim.
    host.angle = ctrl.angleRadians();
    touch(TouchPhase::Began, -1.5, 0);
    host.now = 301;  // 151 ms later
    touch(TouchPhase::Ended, -1.5, 0);
    EXPECT_NEAR(ctrl.angleRadians(), host.angle, 0.001) << "too slow for a tap, no sweep";

    // The clock stands still for this touch, so it would be a tap if the setting did not prevent
    // it.
    layer.setTapToAimEnabled(false);
    touch(TouchPhase::Began, -1.5, 0);
    touch(TouchPhase::Ended, -1.5, 0);
    EXPECT_NEAR(ctrl.angleRadians(), host.angle, 0.001);
}

TEST_F(TouchAim, TouchNearCueBallDragsWhenAllowed) {
    host.dragAllowed = true;
    // The limit is 0.147 + 0.4 = 0.547, so 0.54 starts a drag and 0.56 further down does not.
    touch(TouchPhase::Began, -2.5 + 0.54, 0);  // within radius + 0.4
    touch(TouchPhase::Moved, -1.0, 0);
    touch(TouchPhase::Ended, -1.0, 0);
    // The finger went to -1.0, but the event carries the position corrected by the host.
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "move -2.539500", "end"}));

    drags.clear();
    touch(TouchPhase::Began, -2.5 + 0.56, 0);  // farther: aims
    touch(TouchPhase::Ended, -2.5 + 0.56, 0);
    EXPECT_TRUE(drags.empty());
}

TEST_F(TouchAim, TurnEndDuringDragEndsItOnce) {
    host.dragAllowed = true;
    touch(TouchPhase::Began, -2.5, 0);
    game.dispatchEventWith("onTurnEnded");
    // The drag is already over by now, so a second end of turn must not report another one.
    game.dispatchEventWith("onTurnEnded");
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TouchAim, DisabledLayerAbortsAndRemotePowerFlowsThroughChannel) {
    touch(TouchPhase::Began, -2.5, -1);
    layer.enabled = false;
    touch(TouchPhase::Moved, -1.5, 0);  // aborts: a tap at the table centre
    // Treated as a sweep, the move from above the ball to its right would have turned the cue by
    // +90 degrees. The expected angle is instead that of the point where the touch began.
    EXPECT_NEAR(ctrl.angleRadians(), 2 * 3.14159265 - 1.5708, 0.001);

    host.channel.dispatchEventWith(PlayerControlEvent::CHANGE_POWER, 0.5);
    // Power posted on the channel follows the same cut as setPowerFromNormal: 0.5 becomes 499.
    EXPECT_EQ(ctrl.selectedPower(), 499);
    int shots = 0;
    ctrl.addEventListener(PlayerControlEvent::PLAY_SHOT, [&](platform::Event&) { ++shots; });
    host.channel.dispatchEventWith(PlayerControlEvent::PLAY_SHOT);
    EXPECT_EQ(shots, 1);
    ctrl.disable();
    ctrl.enable();  // a second enable listens once only
    host.channel.dispatchEventWith(PlayerControlEvent::PLAY_SHOT);
    // If disabling had left the old listener on the channel, this one post would have been heard
    // twice and the count would be 3.
    EXPECT_EQ(shots, 2);
}

} // namespace

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

namespace {

// The same aiming through the display list: touches injected on a stage hit
// the layer's transparent quad.
TEST_F(TouchAim, DisplayListTouchesReachTheLayer) {
    auto stage = platform::Stage::create(1280, 720);
    auto quad = layer.displayObject();
    // The quad covers the whole stage, so the injected points fall on it.
    quad->setSize(1280, 720);
    stage->addChild(quad);
    stage->injectTouch(TouchPhase::Began, 0, 640 - 250, 360 - 100);  // straight above the cue ball
    stage->injectTouch(TouchPhase::Ended, 0, 640 - 250, 360 - 100);
    EXPECT_NEAR(ctrl.angleRadians(), 2 * 3.14159265 - 1.5708, 0.001);
    quad->setTouchable(false);
    // This point lies straight right of the cue ball and would aim at angle 0 if it were heard, so
    // the unchanged angle proves the touch was not delivered.
    stage->injectTouch(TouchPhase::Began, 0, 640 + 250, 360);
    stage->injectTouch(TouchPhase::Ended, 0, 640 + 250, 360);
    EXPECT_NEAR(ctrl.angleRadians(), 2 * 3.14159265 - 1.5708, 0.001) << "an untouchable layer hears nothing";
}

} // namespace

namespace {

TEST_F(TouchAim, PowerPostsOfAnyNumberKind) {
    // A float is accepted like the double used elsewhere, and the int 1 below is read as full
    // power.
    host.channel.dispatchEventWith(PlayerControlEvent::CHANGE_POWER, 0.5f);
    EXPECT_EQ(ctrl.selectedPower(), 499);
    host.channel.dispatchEventWith(PlayerControlEvent::CHANGE_POWER, 1);
    EXPECT_EQ(ctrl.selectedPower(), 999);
    // Read as a number, this text would give 199, so the unchanged 999 shows that it was refused
    // and not parsed.
    host.channel.dispatchEventWith(PlayerControlEvent::CHANGE_POWER, std::string("0.2"));
    EXPECT_EQ(ctrl.selectedPower(), 999) << "not a number: ignored";
}

} // namespace
