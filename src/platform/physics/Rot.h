#pragma once

#include "platform/physics/DetMath.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// A rotation by an angle, kept as its sine and cosine.
struct Rot {
    double s = 0;
    double c = 1;
    Rot() = default;
    explicit Rot(double angle) { set(angle); }
    void set(double angle) {
        s = DetMath::sin(angle);
        c = DetMath::cos(angle);
    }
    Vec2 apply(const Vec2& v) const { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
    Vec2 applyInverse(const Vec2& v) const { return {c * v.x + s * v.y, -s * v.x + c * v.y}; }
};

} // namespace platform::physics
