/*
 * Tracks one finger around the cue ball: begin() takes over the current aim, move() adds each
 * swept angle to it, and a short tap replaces it with the touch direction.
 */
#include "billiard/ctrl/AimControl.h"

#include <cmath>

#include "billiard/ctrl/ITouchAimHost.h"
#include "platform/physics/DetMath.h"

using platform::DetMath;
using platform::Vec2;

void AimControl::begin(const Vec2& p) {
    aimAngle_ = host_.currentAngleRadians();
    prev_ = p - host_.cueBallPosition();
    touchAngle_ = prev_.angle();
    beganAt_ = host_.nowMillis();
    aiming_ = true;
}

void AimControl::move(const Vec2& p) {
    if (!aiming_) return;
    const Vec2 v = p - host_.cueBallPosition();
    touchAngle_ = v.angle();
    const double d = touchAngle_ - prev_.angle();
    // Sine and cosine bring the step into -pi..pi: going from 3.1 to -3.1 gives about 0.083, not
    // -6.2.
    aimAngle_ += DetMath::atan2(DetMath::sin(d), DetMath::cos(d)) * AIM_DELTA_MULTIPLIER;
    aim(aimAngle_);
    prev_ = v;
}

void AimControl::end(const Vec2& p) {
    if (!aiming_) return;
    aiming_ = false;
    if (tapToAimEnabled && host_.nowMillis() - beganAt_ <= TAP_MAX_MILLIS && std::abs(p.x) < TAP_BOUND_X &&
        std::abs(p.y) < TAP_BOUND_Y)
        aim(touchAngle_);
}
