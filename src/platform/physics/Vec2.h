#pragma once
#include <cmath>
#include <string>

#include "platform/physics/DetMath.h"

namespace platform {

// The physics engine's 2D vector, in double precision; also the vector type
// of the table world and the match. Angles use DetMath, so they give the same
// bits on every build.
struct Vec2 {
    double x = 0;
    double y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    // --- making
    static constexpr Vec2 make(double x, double y) { return {x, y}; }
    static constexpr Vec2 zero() { return {0, 0}; }
    // (cos a, sin a)
    static Vec2 fromAngle(double a) { return {DetMath::cos(a), DetMath::sin(a)}; }
    // A new vector along v with length l (zero when v is zero).
    static Vec2 normalizedCopy(const Vec2& v, double l) {
        Vec2 r = v;
        r.setMagnitude(l);
        return r;
    }
    static constexpr Vec2 sum(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
    static constexpr Vec2 difference(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
    static constexpr Vec2 product(const Vec2& v, double s) { return {v.x * s, v.y * s}; }

    // --- reading
    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double lengthSquared() const { return x * x + y * y; }
    constexpr Vec2 copy() const { return *this; }
    // True when the distance to (px, py) is less than r.
    bool isWithin(double r, double px, double py) const {
        const double dx = px - x, dy = py - y;
        return dx * dx + dy * dy < r * r && r > 0;
    }
    double distanceTo(const Vec2& p) const {
        const double dx = p.x - x, dy = p.y - y;
        return std::sqrt(dx * dx + dy * dy);
    }
    constexpr double distanceSquaredTo(const Vec2& p) const {
        return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    }
    // atan2 of (p - this)
    double angleTo(const Vec2& p) const { return DetMath::atan2(p.y - y, p.x - x); }
    // atan2(y, x)
    double angle() const { return DetMath::atan2(y, x); }
    constexpr double dot(const Vec2& o) const { return x * o.x + y * o.y; }
    constexpr double cross(const Vec2& o) const { return x * o.y - y * o.x; }
    std::string toString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    // --- changing in place (each returns the vector)
    Vec2& set(double nx, double ny) { x = nx; y = ny; return *this; }
    Vec2& setTo(const Vec2& o) { x = o.x; y = o.y; return *this; }
    Vec2& add(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& subtract(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& scale(double s) { x *= s; y *= s; return *this; }
    // Scaled to length m; a negative m points it the opposite way. A zero
    // vector stays zero.
    Vec2& setMagnitude(double m) {
        const double l = length();
        if (l > 0) {
            const double k = m / l;
            x *= k;
            y *= k;
        }
        return *this;
    }
    // Rotated by a radians (from +x toward +y).
    Vec2& rotate(double a) {
        const double c = DetMath::cos(a), s = DetMath::sin(a);
        const double nx = c * x - s * y;
        const double ny = s * x + c * y;
        x = nx;
        y = ny;
        return *this;
    }

    // --- ordinary arithmetic
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
};

constexpr Vec2 operator*(double s, const Vec2& v) { return {v.x * s, v.y * s}; }
// The perpendiculars used by the solver: cross(w, r) = (-w r.y, w r.x).
constexpr Vec2 crossSV(double s, const Vec2& v) { return {-s * v.y, s * v.x}; }
constexpr Vec2 crossVS(const Vec2& v, double s) { return {s * v.y, -s * v.x}; }

} // namespace platform
