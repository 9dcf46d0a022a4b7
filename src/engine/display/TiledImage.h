#pragma once
#include <memory>

#include "engine/display/TiledImageFilter.h"
#include "platform/display/Image.h"

// An image showing its picture `tileX` times across and `tileY` times down
// inside its own rectangle, scrolled by any fraction of the rectangle, all
// done at draw time by its fragment filter (one pass whatever the count).
class TiledImage : public platform::Image {
public:
    explicit TiledImage(platform::TexturePtr texture, double tileX = 1, double tileY = 1);
    static std::shared_ptr<TiledImage> create(platform::TexturePtr texture, double tileX = 1, double tileY = 1) {
        return std::make_shared<TiledImage>(std::move(texture), tileX, tileY);
    }

    // Sets both scroll offsets and asks for the image to be drawn again.
    void updateOffset(double ox, double oy);

    double offsetX() const { return filter_->tiledEffect().offsetX; }
    double offsetY() const { return filter_->tiledEffect().offsetY; }
    double tileX() const { return filter_->tiledEffect().tileX; }
    double tileY() const { return filter_->tiledEffect().tileY; }
    TiledImageEffect& tiledEffect() { return filter_->tiledEffect(); }
    const std::shared_ptr<TiledImageFilter>& tiledFilter() const { return filter_; }

private:
    std::shared_ptr<TiledImageFilter> filter_;
};
