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

} // namespace platform::physics
