/*
 * Loads and sizes one ring of the aim guide, resetting the pivot with the size so the ring stays
 * centred.
 */
#include "ui/hud/aiming/BallMarker.h"

#include "ui/component/UIImages.h"

BallMarker::BallMarker() : platform::Image(UIImages::texture("aimmarker-ball")) {
    setTouchable(false);
    setBlendMode(platform::BlendMode::Add);
    alignPivotToCenter();
}

void BallMarker::setRadius(double r) {
    const float d = static_cast<float>(4 * r);
    setSize(d, d);
    setPivot(d / 2, d / 2);
}
