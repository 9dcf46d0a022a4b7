#pragma once
#include <memory>
#include <vector>

#include "billiard/world/IBallRack.h"
#include "billiard/world/ball/IBallDrawingFactory.h"
#include "platform/physics/World.h"

namespace platform {
class Container;
class Texture;
}

// Shared by the balls of one world. Without a rollers layer (or
// without the drawing factory that the ball drawing code supplies) the balls
// are headless: no drawings and no animator.
struct WorldBallsContext {
    platform::physics::World* physicsWorld = nullptr;
    std::shared_ptr<platform::Container> containerShadows;
    std::shared_ptr<platform::Container> containerRollers;
    std::shared_ptr<platform::Container> containerEffects;
    std::shared_ptr<IBallRack> rack;
    std::vector<std::shared_ptr<platform::Texture>> texturesDiffuse;
    std::vector<std::shared_ptr<platform::Texture>> texturesLowQuality;
    std::shared_ptr<platform::Texture> textureStroke;
    std::shared_ptr<platform::Texture> textureShadowFall;
    // Makes BallGraphic, BallGraphicLowQ and BallAnimator.
    std::shared_ptr<IBallDrawingFactory> drawings;
    bool useLowQuality = false;

    bool isHeadless() const { return !containerRollers || !drawings; }
};
