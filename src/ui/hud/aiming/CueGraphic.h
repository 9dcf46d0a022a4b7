#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "platform/physics/Vec2.h"

class PoolGame;

// The cue stick behind the cue ball along the aim of whoever is on turn:
// pulled back with the power, swinging in when aiming begins, striking
// forward and fading when the shot is played. Its pivot is the tip; it lies
// in stage pixels over the table.
class CueGraphic : public platform::Image {
public:
    // Table units of pull-back at full power.
    static constexpr double POWER_DIST = 1.5;
    // Below this presence the stick is not drawn at all.
    static constexpr double MIN_VISIBILITY = 0.1;

    CueGraphic();
    static std::shared_ptr<CueGraphic> create() { return std::make_shared<CueGraphic>(); }

    void initialize(PoolGame& game);
    void setDrawScaleFactor(double value);
    void advanceTime(double time);
    void dispose() override;

    double angle() const { return angle_; }
    double power() const { return power_; }
    bool enabled() const { return enabled_; }
    double scaleFactor() const { return scaleFactor_; }
    double dist() const { return dist_; }
    double visibility() const { return visibility_; }
    const platform::Vec2& origin() const { return origin_; }

private:
    void takeCue();

    PoolGame* context_ = nullptr;
    double angle_ = 0;
    double power_ = 0;
    bool enabled_ = false;
    double scaleFactor_ = 1;
    platform::Vec2 origin_;
    double dist_ = 0;
    double visibility_ = 0;
    platform::FrameClock* clock_ = nullptr;
    platform::ClockHandle clockHandle_ = 0;
    platform::ListenerHandle turnListener_ = 0;
};
