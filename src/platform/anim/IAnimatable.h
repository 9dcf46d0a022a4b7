#pragma once

namespace platform {

// Anything the frame clock advances once a frame with the elapsed seconds.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A finished member is dropped by the clock after the advance that finished it.
    virtual bool isComplete() const { return false; }
};

} // namespace platform
