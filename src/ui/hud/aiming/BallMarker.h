#pragma once
#include <memory>

#include "platform/display/Image.h"

// A pulsing ring of the aim guide (the ghost ball, the object ball): added
// blending, centred, not touchable; four radii across.
class BallMarker : public platform::Image {
public:
    BallMarker();
    static std::shared_ptr<BallMarker> create() { return std::make_shared<BallMarker>(); }
    void setRadius(double r);
};
