#pragma once

#include "platform/physics/Transform.h"

namespace platform::physics {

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
