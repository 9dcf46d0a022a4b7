/*
 * Passes the tile counts and scroll offsets to a filter of its own, calling prepare() after each
 * change so that the uniform matches them.
 */
#include "engine/display/TiledImage.h"

TiledImage::TiledImage(platform::TexturePtr texture, double tileX, double tileY)
    : platform::Image(std::move(texture)), filter_(std::make_shared<TiledImageFilter>()) {
    filter_->tiledEffect().tileX = tileX;
    filter_->tiledEffect().tileY = tileY;
    filter_->prepare();
    setFilter(filter_);
}

void TiledImage::updateOffset(double ox, double oy) {
    filter_->tiledEffect().offsetX = ox;
    filter_->tiledEffect().offsetY = oy;
    filter_->prepare();
    filter_->invalidate();
}
