/*
 * Shows one texture with its middle on the container's origin.
 */
#include "ui/component/CueContainer.h"

CueContainer::CueContainer(platform::TexturePtr texture) {
    cueImage_ = platform::Image::create(std::move(texture));
    cueImage_->alignPivotToCenter();
    addChild(cueImage_);
}
