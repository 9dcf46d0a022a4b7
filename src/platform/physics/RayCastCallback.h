#pragma once
#include "platform/physics/Fixture.h"

namespace platform::physics {

// Told for each fixture a ray crosses. Return -1 to ignore the fixture, 0 to
// end the cast, the fraction to clip the ray there, 1 to go on unclipped.
class RayCastCallback {
public:
    virtual ~RayCastCallback() = default;
    virtual double reportFixture(Fixture* fixture, const Vec2& point, const Vec2& normal, double fraction) = 0;
};

} // namespace platform::physics
