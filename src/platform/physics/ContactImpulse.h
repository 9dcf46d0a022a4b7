#pragma once

namespace platform::physics {

// The impulses that solved one contact in a step (or time-of-impact sub-step).
struct ContactImpulse {
    double normalImpulses[2] = {0, 0};
    double tangentImpulses[2] = {0, 0};
    int count = 0;
};

} // namespace platform::physics
