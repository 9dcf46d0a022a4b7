/*
 * Shows a ball as a single image, chosen by index from the low-quality pictures or, when there are
 * none, the stroke picture. The centred pivot makes the image's position the ball's centre.
 */
#include "billiard/world/ball/BallGraphicLowQ.h"

#include "billiard/world/WorldBallsContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Container.h"

BallGraphicLowQ::BallGraphicLowQ(WorldBallsContext& context, int textureIndex) {
    platform::TexturePtr t = context.texturesLowQuality.empty()
                                 ? context.textureStroke
                                 : AdvancedAssetManager::textureAt(context.texturesLowQuality, textureIndex);
    image_ = platform::Image::create(t);
    image_->setTouchable(false);
    image_->alignPivotToCenter();
    context.containerRollers->addChild(image_);
}

BallGraphicLowQ::~BallGraphicLowQ() { image_->removeFromParent(); }

void BallGraphicLowQ::setRadius(double value) {
    const float w = image_->texture() ? image_->texture()->width() : 1;
    // Divides the wanted width by the texture's: radius 13 wants 38 pixels, so a texture 76 wide
    // is scaled by 0.5. A missing texture or zero width counts as 1, which avoids dividing by
    // zero.
    image_->setScale(static_cast<float>(2.92307692308 * value) / (w > 0 ? w : 1));
}
