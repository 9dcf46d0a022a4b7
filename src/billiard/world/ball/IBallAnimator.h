#pragma once
#include <memory>

class IBallDrawing;
class Pocket;

// The seam for BallAnimator: fade-in and the drop into a pocket.
class IBallAnimator {
public:
    virtual ~IBallAnimator() = default;
    virtual bool ongoing() const = 0;
    virtual void setGraphic(IBallDrawing* graphic) = 0;
    virtual void setScaleFactor(double value) = 0;
    virtual void onEnterPlay(double x, double y) = 0;
    virtual void onEnterPocket(const Pocket& pocket) = 0;
};
