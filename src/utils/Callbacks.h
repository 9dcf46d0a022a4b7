#pragma once
#include <functional>
#include <memory>

#include "platform/anim/FrameClock.h"

// Runs a function once, on the first frame at which a condition holds.
class Callbacks {
public:
    // Checks the condition each frame from the next one on; when it holds, the
    // waiter leaves the frame clock and the callback runs exactly once. The
    // returned handle cancels a pending wait (`FrameClock::main().remove`);
    // with an owner, the wait dies with it and never runs afterwards.
    static platform::ClockHandle delayUntil(std::function<void()> callback, std::function<bool()> conditionCheckCallback,
                                            std::weak_ptr<const void> owner = {},
                                            platform::FrameClock& clock = platform::FrameClock::main());
};
