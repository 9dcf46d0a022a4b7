/*
 * Builds the concrete drawings and the animator behind the factory interface, handing the same
 * sheet collection to each high-quality ball so that balls with a common picture base can share
 * one sheet.
 */
#include "billiard/world/ball/BallDrawings.h"

#include "billiard/world/ball/BallAnimator.h"
#include "billiard/world/ball/BallGraphic.h"
#include "billiard/world/ball/BallGraphicLowQ.h"

std::unique_ptr<IBallDrawing> BallDrawings::createHighQuality(WorldBallsContext& context, unsigned textureIndex) {
    return std::make_unique<BallGraphic>(context, static_cast<int>(textureIndex), sheets_, glow_);
}

std::unique_ptr<IBallDrawing> BallDrawings::createLowQuality(WorldBallsContext& context, unsigned textureIndex) {
    return std::make_unique<BallGraphicLowQ>(context, static_cast<int>(textureIndex));
}

// The animator keeps the bare pointer, so the drawing must stay alive until setGraphic replaces it
// or the animator is gone.
std::unique_ptr<IBallAnimator> BallDrawings::createAnimator(IBallDrawing* graphic) {
    return std::make_unique<BallAnimator>(graphic, clock_);
}
