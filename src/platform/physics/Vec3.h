#pragma once

namespace platform {

// The 3D companion of Vec2 (ball orientation axes, shader light vectors).
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

} // namespace platform
