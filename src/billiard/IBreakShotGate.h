#pragma once
#include "platform/physics/Vec2.h"

// The gate that holds the opponent's break shot until the aiming note is up
// to date with the replayed angle and cue-ball position.
class IBreakShotGate {
public:
    virtual ~IBreakShotGate() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isStateContemporary(int angle, const platform::Vec2& cueBall) const = 0;
    virtual void advanceTime(double seconds) = 0;
    virtual void dispose() = 0;
};
