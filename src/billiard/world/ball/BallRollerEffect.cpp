/*
 * Refreshes the constants that vary per ball; the other entries keep their shared defaults.
 */
#include "billiard/world/ball/BallRollerEffect.h"

const std::array<float, 16>& BallRollerEffect::prepare() {
    constants_[0] = static_cast<float>(rotationX);
    constants_[1] = static_cast<float>(rotationY);
    constants_[2] = static_cast<float>(rotationZ);
    constants_[10] = static_cast<float>(edgeFading);
    // The centre is in slot widths: a fraction of 0.5 with a multiplier of 1/64 gives 0.5078, half
    // a pixel off the middle of a 64-pixel slot.
    constants_[12] = static_cast<float>(0.5 + fracX * fracOffsetMul);
    constants_[13] = static_cast<float>(0.5 + fracY * fracOffsetMul);
    return constants_;
}
