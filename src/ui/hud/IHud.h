#pragma once
#include <functional>

class PoolGame;

// What the game screen asks of every HUD, in the order it calls it:
// `initialize` once with a placeholder size of 1 x 1, the tap-to-aim option,
// then `updateSize` after every stage resize and `tryQuit` on the back key.
class IHud {
public:
    virtual ~IHud() = default;
    // Builds the HUD over the running match (not owned; the HUD lets go of it
    // when disposed). Width and height are in stage pixels.
    virtual void initialize(PoolGame& context, double width, double height) = 0;
    virtual void setCallback_TapToAimOption(std::function<void()> callback) = 0;
    // Stage width and height in pixels, and the draw scale.
    virtual void updateSize(double width, double height, double scaleFactor) = 0;
    // The back key reached the HUD (the screen's own handler was topmost).
    virtual void tryQuit() = 0;
};
