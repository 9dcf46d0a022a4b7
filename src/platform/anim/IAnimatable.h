#pragma once

namespace platform {

// Anything the frame clock advances once a frame with the elapsed seconds.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A finished member is dropped by the clock after the advance that finished it.
    virtual bool isComplete() const { return false; }
    // Told when a clock drops it by removal or purge (not on completion), so a
    // member removed from inside its own advance stops there. Must not touch the clock.
    virtual void removedFromClock() {}
};

} // namespace platform
