#pragma once
#include <array>

#include "billiard/world/ball/BallShaderStuff.h"

// The numbers one ball's sphere is drawn with: its rotation, the sub-pixel
// offset of its centre and the fading of its rim, kept as the shader's
// sixteen constants.
class BallRollerEffect {
public:
    double edgeFading = 32;
    double fracX = 0;
    double fracY = 0;
    double fracOffsetMul = 0;
    double rotationX = 0;
    double rotationY = 0;
    double rotationZ = 0;

    // Writes the rotation, the edge fading and the centre into the constants
    // (before every draw) and answers them.
    const std::array<float, 16>& prepare();
    const std::array<float, 16>& constants() const { return constants_; }

private:
    std::array<float, 16> constants_ = BallShaderStuff::FRAGMENT_BALL_CONSTS;
};
