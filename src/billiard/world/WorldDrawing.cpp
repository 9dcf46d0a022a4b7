#include "billiard/world/WorldDrawing.h"

#include "billiard/world/PoolWorld.h"
#include "billiard/world/TableGraphic.h"
#include "billiard/world/ball/BallDrawings.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Container.h"
#include "platform/display/Quad.h"

namespace {
std::shared_ptr<platform::Container> attachTo(const WorldDrawing& d, PoolWorld& world,
                                              const std::string& tableAssetName, std::function<void()>& undraw) {
    AdvancedAssetManager* assets = d.assets.get();
    if (!assets) return nullptr;
    auto display = platform::Container::create();
    auto table = TableGraphic::create(*assets, tableAssetName, d.orientation);
    display->addChild(table);
    world.table().setGraphic(table, assets->scaleFactor());
    // drawing order: table, shadows, ball pictures, rings
    auto& c = world.ballsContext();
    c.containerShadows = platform::Container::create();
    c.containerRollers = platform::Container::create();
    c.containerEffects = platform::Container::create();
    for (const auto& layer : {c.containerShadows, c.containerRollers, c.containerEffects}) {
        layer->setTouchable(false);
        display->addChild(layer);
    }
    // Shadows and rings are drawn on the table and its ball-return rack
    // only. Both pictures are 4 radii wide round a ball; a rack ball's
    // shadow fringe and its ring's clear margin would otherwise reach past
    // the rack's edge onto what stands beside the table (the fine-aim roller
    // at the screen's edge).
    const auto bed = table->getBounds(display.get());
    for (const auto& layer : {c.containerShadows, c.containerEffects}) {
        auto mask = platform::Quad::create(bed.width, bed.height, 0xffffff);
        mask->setPosition(bed.x, bed.y);
        layer->setMask(mask);
    }
    c.texturesDiffuse = assets->getTextures("ball-diffuse-");
    c.texturesLowQuality = assets->getTextures("balls-lowq-");
    c.textureStroke = assets->getNonNullableTexture("ball-stroke");
    c.textureShadowFall = assets->getNonNullableTexture("ball-shadow-fall");
    auto glow = c.texturesDiffuse.empty() ? assets->getNonNullableTexture("glow") : nullptr;
    c.drawings = std::make_shared<BallDrawings>(c.containerRollers, glow, d.clock ? *d.clock : platform::FrameClock::main());
    std::weak_ptr<platform::Container> weak = display;
    undraw = [weak] {
        if (auto d = weak.lock()) d->removeFromParent(true);
    };
    return display;
}
} // namespace

std::shared_ptr<WorldDrawing> WorldDrawing::create(std::shared_ptr<AdvancedAssetManager> assets, int orientation,
                                                   platform::FrameClock* clock) {
    auto d = std::make_shared<WorldDrawing>();
    d->assets = std::move(assets);
    d->orientation = orientation;
    d->clock = clock;
    const WorldDrawing settings = *d;
    d->attach = [settings](PoolWorld& world, const std::string& table, std::function<void()>& undraw) {
        return attachTo(settings, world, table, undraw);
    };
    return d;
}
