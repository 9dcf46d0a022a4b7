#pragma once
#include "platform/physics/Vec2.h"

// What the touch layer needs of its match: where the table and the cue ball
// are, whether the cue ball may be dragged, the free-spot search and the
// angle of the controller on turn.
class ITouchAimHost {
public:
    virtual ~ITouchAimHost() = default;
    virtual bool draggingAllowed() const = 0;
    virtual platform::Vec2 cueBallPosition() const = 0;
    virtual double cueBallRadius() const = 0;
    // Moves v to the nearest free point for the cue ball inside the drag bounds.
    virtual void findClosestSafeSpotForCueBall(platform::Vec2& v) = 0;
    // The aim angle, in radians, of the controller of the player on turn.
    virtual double currentAngleRadians() const = 0;
    // The table centre on the stage, in pixels, and pixels per table unit.
    virtual platform::Vec2 tableCentreOnStage() const = 0;
    virtual double pixelsPerUnit() const = 0;
    // Milliseconds of the runtime's clock since start.
    virtual double nowMillis() const = 0;
};
