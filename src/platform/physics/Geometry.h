#pragma once
#include <algorithm>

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

// A position and a rotation: local to world is q * v + p.
struct Transform {
    Vec2 p;
    Rot q;
    Vec2 apply(const Vec2& v) const { return q.apply(v) + p; }
    Vec2 applyInverse(const Vec2& v) const { return q.applyInverse(v - p); }
};

// An axis-aligned box.
struct AABB {
    Vec2 lower;
    Vec2 upper;
    bool overlaps(const AABB& o) const {
        return !(o.lower.x > upper.x || o.lower.y > upper.y || lower.x > o.upper.x || lower.y > o.upper.y);
    }
    bool contains(const AABB& o) const {
        return lower.x <= o.lower.x && lower.y <= o.lower.y && o.upper.x <= upper.x && o.upper.y <= upper.y;
    }
    void combine(const AABB& o) {
        lower = {std::min(lower.x, o.lower.x), std::min(lower.y, o.lower.y)};
        upper = {std::max(upper.x, o.upper.x), std::max(upper.y, o.upper.y)};
    }
};

// The motion of a body's centre of mass during a step, from (c0, a0) at the
// step fraction alpha0 to (c, a) at the end of the step.
struct Sweep {
    Vec2 localCenter;
    Vec2 c0, c;
    double a0 = 0, a = 0;
    double alpha0 = 0;
    // Moves the start forward to the step fraction alpha (alpha0 <= alpha < 1).
    void advance(double alpha) {
        const double beta = (alpha - alpha0) / (1.0 - alpha0);
        c0 += (c - c0) * beta;
        a0 += beta * (a - a0);
        alpha0 = alpha;
    }
    // The transform at beta in 0..1 of the remaining motion.
    Transform transformAt(double beta) const {
        Transform xf;
        xf.p = c0 * (1.0 - beta) + c * beta;
        xf.q.set((1.0 - beta) * a0 + beta * a);
        xf.p -= xf.q.apply(localCenter);
        return xf;
    }
};

} // namespace platform::physics
