#pragma once
#include "platform/physics/Vec2.h"

class Ball;

// What the ball drawing needs of the ball-return rack (PoolRack
// implements it): whether it holds a ball, and where it draws it.
class IBallRack {
public:
    virtual ~IBallRack() = default;
    virtual bool contains(const Ball& ball) = 0;
    // Writes the ball's rack position into `position`; unchanged when absent.
    virtual void setXY(const Ball& ball, platform::Vec2& position) = 0;
    // Stops following the match (the world disposes its rack).
    virtual void dispose() {}
};
