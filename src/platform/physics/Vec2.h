#pragma once

namespace platform {

// The physics engine's 2D vector, in double precision.
struct Vec2 {
    double x = 0;
    double y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}
};

} // namespace platform
