#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/physics/Vec2.h"
#include "ui/hud/aiming/BallMarker.h"
#include "ui/hud/aiming/Line.h"

class Ball;
class PoolGame;
namespace platform::physics {
class World;
}

// The aim guide over the table, for whoever is on turn: a line from the cue
// ball along the aim, a pulsing ring where the cue ball first touches
// something (the ghost ball) and, for a ball that may be hit first, a ring on
// it with the object ball's path and the cue ball's glance; for a ball that
// may not, a cross. The first contact comes from nine parallel rays cast
// through the table's physics world from the front half of the cue ball,
// only when something that changes it happens (the angle, becoming enabled, a
// spotted ball through `dirty`), never as a matter of course.
//
// Placed at the table centre's screen position and not scaled: positions and
// lengths are table units times the draw scale.
class AimMarker : public platform::Container {
public:
    static constexpr double RAY_LENGTH = 12;
    static constexpr int RAYS = 9;
    // The rays start this far inside the cue ball's edge, so it never reports itself.
    static constexpr double RAY_INSET = 0.0000052428;
    static constexpr double LINE_THICKNESS = 5;
    static constexpr std::uint32_t LINE_TINT = 0xFFFFFF;
    static constexpr double LINE_ALPHA = 0.4;

    AimMarker();
    static std::shared_ptr<AimMarker> create() { return std::make_shared<AimMarker>(); }

    void initialize(PoolGame& game);
    // Pixels per table unit; needs `initialize` first (reads the cue ball's radius).
    void setDrawScaleFactor(double value);
    double drawScale() const { return drawScale_; }
    // Set to recompute on the next frame.
    bool dirty = true;
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    double angle() const { return angle_; }
    void setAngle(double value);
    void advanceTime(double time);
    void dispose() override;

    // What the last sweep found, in table units.
    const platform::Vec2& markerCueBallNewPosition() const { return ghost_; }
    double smallestRayCastLen() const { return smallest_; }
    // The nearest thing hit when it is a ball, else null.
    const Ball* winner() const { return winner_; }
    int sweeps() const { return sweeps_; }
    double age() const { return age_; }

    const std::shared_ptr<Line>& lineAngle() const { return lineAngle_; }
    const std::shared_ptr<Line>& lineBounceCueBall() const { return lineBounceCueBall_; }
    const std::shared_ptr<Line>& lineBounceTargetBall() const { return lineBounceTargetBall_; }
    const std::shared_ptr<BallMarker>& markerCueBall() const { return markerCueBall_; }
    const std::shared_ptr<BallMarker>& markerTargetBall() const { return markerTargetBall_; }
    const std::shared_ptr<platform::Image>& wrongBall() const { return wrongBall_; }

private:
    void sweep();

    PoolGame* context_ = nullptr;
    platform::physics::World* world_ = nullptr;
    Ball* cueBall_ = nullptr;
    double drawScale_ = 100;
    bool enabled_ = true;
    double angle_ = 0;
    double age_ = 0;
    double smallest_ = RAY_LENGTH;
    platform::Vec2 ghost_;
    const Ball* winner_ = nullptr;
    int sweeps_ = 0;
    std::shared_ptr<Line> lineAngle_, lineBounceCueBall_, lineBounceTargetBall_;
    std::shared_ptr<BallMarker> markerCueBall_, markerTargetBall_;
    std::shared_ptr<platform::Image> wrongBall_;
    platform::FrameClock* clock_ = nullptr;
    platform::ClockHandle clockHandle_ = 0;
};
