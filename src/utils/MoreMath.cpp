/*
 * Small numeric helpers that keep no state, apart from one random engine behind the random
 * functions. The polar and angle-difference functions use DetMath instead of the standard
 * trigonometry.
 */
#include "utils/MoreMath.h"

#include <cmath>
#include <random>

#include "platform/physics/DetMath.h"

double MoreMath::lerp(double from, double to, double portion) { return from + portion * (to - from); }

double MoreMath::unlerp(double from, double to, double target) { return (target - from) / (to - from); }

// The early returns also cover from == to: a target at or below that point gives 0, one above it
// gives 1, with no division by zero.
double MoreMath::unlerpClamped(double from, double to, double target) {
    if (target <= from) return 0;
    if (target >= to) return 1;
    return (target - from) / (to - from);
}

// A descending range works too: value 4 in the range 10 to 0 gives -6 / -10 = 0.6.
double MoreMath::toPortion(double value, double from, double to, bool clamp) {
    double p = (value - from) / (to - from);
    return clamp ? saturate(p) : p;
}

double MoreMath::saturate(double value) {
    if (value > 1) return 1;
    if (value < 0) return 0;
    return value;
}

double MoreMath::clamp(double value, double max, double min) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
}

double MoreMath::random() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

double MoreMath::randomSigned(double mul) { return mul * (2 * random() - 1); }

double MoreMath::randomRange(double from, double to) { return from + (to - from) * random(); }

double MoreMath::fixAngleSigned(double value) {
    // An infinite value would stay infinite after each subtraction and the loop would never end.
    if (!std::isfinite(value)) return value;
    while (value > PI) value -= 2 * PI;
    while (value < -PI) value += 2 * PI;
    return value;
}

platform::Vec2 MoreMath::fromPolarCoordinates(double radius, double azimuth) {
    platform::Vec2 v;
    return fromPolarCoordinates(radius, azimuth, v);
}

platform::Vec2& MoreMath::fromPolarCoordinates(double radius, double azimuth, platform::Vec2& result) {
    // Vectors built here can feed the simulation: the project's own trigonometry
    // gives every device the same bits.
    result.x = radius * platform::DetMath::cos(azimuth);
    result.y = radius * platform::DetMath::sin(azimuth);
    return result;
}

// Signs of (x, y) map as (+,+) 1, (+,-) 2, (-,-) 3, (-,+) 4; zero counts as positive, so the
// origin is in 1.
int MoreMath::getQuadrant(const platform::Vec2& point) {
    if (point.y >= 0) return point.x >= 0 ? 1 : 4;
    return point.x < 0 ? 3 : 2;
}

bool MoreMath::isInSquareRange(double range, double xa, double ya, double xb, double yb) {
    return std::abs(xa - xb) <= range && std::abs(ya - yb) <= range;
}

double MoreMath::anglesDifferenceSigned(double targetAngle, double sourceAngle) {
    const double d = targetAngle - sourceAngle;
    // Going through sine and cosine wraps the difference to the shorter turn: target 3 and source
    // -3 differ by 6, which comes out as about -0.283.
    return platform::DetMath::atan2(platform::DetMath::sin(d), platform::DetMath::cos(d));
}

double MoreMath::anglesDifferenceUnsigned(double targetAngle, double sourceAngle) {
    return std::abs(anglesDifferenceSigned(targetAngle, sourceAngle));
}
