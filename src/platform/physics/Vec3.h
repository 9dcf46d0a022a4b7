/*
 * A small value type for 3D arithmetic in double precision, starting at zero. set and scale change
 * the vector in place and return it, so calls can be chained; the other operations leave it alone
 * and return a new value.
 */
#pragma once
#include <cmath>

namespace platform {

// The 3D companion of Vec2 (ball orientation axes, shader light vectors).
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // x + y + z
    constexpr double sum() const { return x + y + z; }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr double lengthSquared() const { return x * x + y * y + z * z; }
    Vec3& set(double nx, double ny, double nz) { x = nx; y = ny; z = nz; return *this; }
    Vec3& scale(double s) { x *= s; y *= s; z *= s; return *this; }
    constexpr double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed, so order matters: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping them
    // negates it.
    constexpr Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // Exact comparison without tolerance, so rounding can make nearly equal results differ.
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

} // namespace platform
