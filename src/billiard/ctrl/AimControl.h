#pragma once
#include <functional>

#include "platform/physics/Vec2.h"

class ITouchAimHost;

// Aiming by touch: the cue turns by the angle the finger sweeps around the
// cue ball, and a quick tap (tap-to-aim) points it at the tapped point.
class AimControl {
public:
    static constexpr double AIM_DELTA_MULTIPLIER = 1;
    static constexpr double TAP_MAX_MILLIS = 150;
    // The table's outline widened on every side: a tap outside does not aim.
    static constexpr double TAP_BOUND_X = 5.3655;
    static constexpr double TAP_BOUND_Y = 2.9755;

    explicit AimControl(ITouchAimHost& host) : host_(host) {}

    bool tapToAimEnabled = true;
    std::function<void(double radians)> aimCallback;

    // Points in table units.
    void begin(const platform::Vec2& p);
    void move(const platform::Vec2& p);
    void end(const platform::Vec2& p);
    bool aiming() const { return aiming_; }

private:
    void aim(double radians) {
        if (aimCallback) aimCallback(radians);
    }
    ITouchAimHost& host_;
    double aimAngle_ = 0;
    double touchAngle_ = 0;
    platform::Vec2 prev_;
    double beganAt_ = 0;
    bool aiming_ = false;
};
