/*
 * Keeps a sphere, a ring and a cast shadow in step as one ball. The constructor picks the picture,
 * obtains a sheet slot for it and puts each part into its own layer. The setters then pass
 * position, opacity, visibility and size on to all three, while rotation reaches only the sphere
 * and light only the shadow.
 */
#include "billiard/world/ball/BallGraphic.h"

#include <cmath>

#include "billiard/world/WorldBallsContext.h"
#include "billiard/world/ball/BallRollerSheets.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Container.h"

namespace {
constexpr double PI = 3.141592653589793;
}

BallGraphic::BallGraphic(WorldBallsContext& context, int textureIndex, BallRollerSheets& sheets,
                         const platform::TexturePtr& glow)
    : ring_(platform::Image::create(context.textureStroke)), shadow_(context.textureShadowFall) {
    platform::TexturePtr picture = context.texturesDiffuse.empty()
                                       ? glow
                                       : AdvancedAssetManager::textureAt(context.texturesDiffuse, textureIndex);
    roller_ = Roller3D::create(sheets.filterFor(picture));
    ring_->setTouchable(false);
    context.containerRollers->addChild(roller_);
    context.containerEffects->addChild(ring_);
    context.containerShadows->addChild(shadow_.image());
    setRadius(8);
}

// The layers share ownership of the parts, so without this they would go on showing a ball that no
// longer exists.
BallGraphic::~BallGraphic() {
    roller_->removeFromParent();
    ring_->removeFromParent();
    shadow_.image()->removeFromParent();
}

void BallGraphic::setXY(double nx, double ny) {
    if (nx == x_ && ny == y_) return;
    x_ = nx;
    y_ = ny;
    roller_->setRollerX(nx);
    roller_->setRollerY(ny);
    shadow_.x = nx;
    shadow_.y = ny;
    ring_->setPosition(static_cast<float>(nx), static_cast<float>(ny));
}

void BallGraphic::setAlpha(double a) {
    alpha_ = a;
    // Below 0.01 the parts get exactly 0, while alpha() still answers the value given, so a tween
    // reads back what it wrote. The ring fades by the fourth power: at 0.5 it gets 0.67 * 0.0625,
    // about 0.04.
    const double shown = a < 0.01 ? 0 : a;
    roller_->setAlpha(static_cast<float>(shown));
    shadow_.setAlpha(shown);
    ring_->setAlpha(static_cast<float>(0.67 * shown * shown * shown * shown));
}

void BallGraphic::setVisible(bool v) {
    visible_ = v;
    roller_->setVisible(v);
    ring_->setVisible(v);
    shadow_.setVisible(v);
}

void BallGraphic::setRadius(double value) {
    radius_ = value;
    roller_->updateRadius(value);
    // Whole pixels, twice the ball's diameter: radius 8 gives a ring of 32 with its pivot at 16.
    const auto ring = static_cast<float>(std::round(4 * value));
    ring_->setWidth(ring);
    ring_->setHeight(ring);
    ring_->setPivot(ring / 2, ring / 2);
    shadow_.setRadius(value);
}

void BallGraphic::setRotation(const platform::Vec3& euler) { roller_->updateRotation(euler.x, euler.y, euler.z); }

void BallGraphic::setLightSource(double lx, double ly) {
    lightAngle_ = std::atan2(ly, lx);
    lightDistance_ = std::sqrt(lx * lx + ly * ly);
    // Adding PI turns the shadow away from the light. A light at (3, 4) is 5 away, so the shadow
    // gets 2.5.
    shadow_.setLight(lightAngle_ + PI, lightDistance_ / 2);
}
