#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

// Small pieces the aiming controls share.
namespace aiming {

// Moves `value` the part `part` of the way toward 1 when shown, toward 0 when not.
inline double fadeToward(double value, bool shown, double part) { return value + ((shown ? 1.0 : 0.0) - value) * part; }

// The alpha of `object` one fade step on.
inline void fadeStep(platform::DisplayObject& object, bool shown, double part) {
    object.setAlpha(static_cast<float>(fadeToward(object.alpha(), shown, part)));
}

// The bounds of one child through its parent's `toTarget`: a control laid
// out by its background alone.
inline bool childBounds(platform::DisplayObject& child, const platform::Matrix& toTarget, platform::Rectangle& out) {
    platform::Matrix m = child.transformationMatrix();
    m.concat(toTarget);
    return child.boundsThrough(m, out);
}

} // namespace aiming
