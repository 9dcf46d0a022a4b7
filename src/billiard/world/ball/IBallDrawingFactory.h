#pragma once
#include <memory>

#include "billiard/world/ball/IBallAnimator.h"
#include "billiard/world/ball/IBallDrawing.h"

struct WorldBallsContext;

// Makes a ball's drawings and animator (supplied by the ball drawing code).
class IBallDrawingFactory {
public:
    virtual ~IBallDrawingFactory() = default;
    virtual std::unique_ptr<IBallDrawing> createHighQuality(WorldBallsContext& context, unsigned textureIndex) = 0;
    virtual std::unique_ptr<IBallDrawing> createLowQuality(WorldBallsContext& context, unsigned textureIndex) = 0;
    virtual std::unique_ptr<IBallAnimator> createAnimator(IBallDrawing* graphic) = 0;
};
