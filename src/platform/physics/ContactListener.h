#pragma once
#include "platform/physics/Contact.h"
#include "platform/physics/ContactImpulse.h"

namespace platform::physics {

// Told after the solver has solved each touching contact, once per step and
// per time-of-impact sub-step, in a fixed order (islands seeded in body
// creation order, contacts in the order the island reached them). A body may
// be made inactive or put to sleep from inside the notice.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void postSolve(Contact& contact, const ContactImpulse& impulse) = 0;
};

// Told for each fixture a ray crosses. Return -1 to ignore the fixture, 0 to
// end the cast, the fraction to clip the ray there, 1 to go on unclipped.
class RayCastCallback {
public:
    virtual ~RayCastCallback() = default;
    virtual double reportFixture(Fixture* fixture, const Vec2& point, const Vec2& normal, double fraction) = 0;
};

} // namespace platform::physics
