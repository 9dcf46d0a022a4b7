#pragma once
#include <memory>

#include "billiard/world/ball/BallRollerSheets.h"
#include "billiard/world/ball/IBallDrawingFactory.h"
#include "platform/anim/FrameClock.h"

// Makes the drawings of one world's balls: BallGraphic (sharing the world's
// roller sheets), BallGraphicLowQ and BallAnimator on the given clock.
class BallDrawings : public IBallDrawingFactory {
public:
    // `glow`: the sphere's picture when the world has no ball pictures.
    BallDrawings(std::shared_ptr<platform::Container> rollers, platform::TexturePtr glow,
                 platform::FrameClock& clock = platform::FrameClock::main())
        : sheets_(std::move(rollers)), glow_(std::move(glow)), clock_(clock) {}

    std::unique_ptr<IBallDrawing> createHighQuality(WorldBallsContext& context, unsigned textureIndex) override;
    std::unique_ptr<IBallDrawing> createLowQuality(WorldBallsContext& context, unsigned textureIndex) override;
    std::unique_ptr<IBallAnimator> createAnimator(IBallDrawing* graphic) override;

    BallRollerSheets& sheets() { return sheets_; }

private:
    BallRollerSheets sheets_;
    platform::TexturePtr glow_;
    platform::FrameClock& clock_;
};
