#pragma once
#include "platform/physics/Vec2.h"

// Interpolation, clamping, random ranges and angle helpers shared by the
// table, the match and the interface.
class MoreMath {
public:
    static constexpr double PI = 3.141592653589793;
    static constexpr double RAD2DEG = 57.2957795131;
    static constexpr double DEG2RAD = 0.01745329251993791;

    static double lerp(double from, double to, double portion);
    // No guard for from == to: the caller knows its range is not empty.
    static double unlerp(double from, double to, double target);
    static double unlerpClamped(double from, double to, double target);
    static double toPortion(double value, double from, double to, bool clamp = true);
    // 0..1; NaN passes through.
    static double saturate(double value);
    // Note the order: the upper bound comes before the lower.
    static double clamp(double value, double max = 1, double min = 0);
    // Not reproducible across devices; the match draws from PseudoRandom.
    static double randomSigned(double mul);
    static double randomRange(double from, double to);
    static double fixAngleSigned(double value);
    static platform::Vec2 fromPolarCoordinates(double radius, double azimuth);
    static platform::Vec2& fromPolarCoordinates(double radius, double azimuth, platform::Vec2& result);
    static int getQuadrant(const platform::Vec2& point);
    static bool isInSquareRange(double range, double xa, double ya, double xb, double yb);
    static double anglesDifferenceSigned(double targetAngle, double sourceAngle);
    static double anglesDifferenceUnsigned(double targetAngle, double sourceAngle);

    // The uniform source behind the random helpers, in [0, 1).
    static double random();
};
