/*
 * Builds a one-shot wait out of a per-frame clock function that polls a condition and removes
 * itself before calling back.
 */
#include "utils/Callbacks.h"

platform::ClockHandle Callbacks::delayUntil(std::function<void()> callback, std::function<bool()> conditionCheckCallback,
                                            std::weak_ptr<const void> owner, platform::FrameClock& clock) {
    // Shared because the lambda is built before addFunction returns the handle that it must later
    // remove.
    auto handle = std::make_shared<platform::ClockHandle>(0);
    auto done = std::make_shared<bool>(false);
    *handle = clock.addFunction(
        [&clock, handle, done, callback = std::move(callback), check = std::move(conditionCheckCallback)](double) {
            if (*done || !check()) return;
            *done = true;
            clock.remove(*handle);  // drops this function; the captures above stay alive until we return
            callback();
        },
        std::move(owner));
    return *handle;
}
