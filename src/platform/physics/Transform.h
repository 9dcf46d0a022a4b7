#pragma once

#include "platform/physics/Rot.h"

namespace platform::physics {

// A position and a rotation: local to world is q * v + p.
struct Transform {
    Vec2 p;
    Rot q;
    Vec2 apply(const Vec2& v) const { return q.apply(v) + p; }
    Vec2 applyInverse(const Vec2& v) const { return q.applyInverse(v - p); }
};

} // namespace platform::physics
