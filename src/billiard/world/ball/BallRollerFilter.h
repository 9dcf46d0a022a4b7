#pragma once
#include <memory>

#include "billiard/world/ball/BallRollerEffect.h"
#include "platform/display/Texture.h"

class BallRollerSheet;

// One ball's sphere: its effect and its slot in a shared sheet, drawn from
// the ball's picture (a region of the sheet's picture).
class BallRollerFilter {
public:
    BallRollerFilter(std::shared_ptr<BallRollerSheet> sheet, platform::TexturePtr picture);
    ~BallRollerFilter();
    BallRollerFilter(const BallRollerFilter&) = delete;
    BallRollerFilter& operator=(const BallRollerFilter&) = delete;

    BallRollerEffect& rollerEffect() { return effect_; }
    const platform::TexturePtr& picture() const { return picture_; }
    // The slot of the sheet the sphere is drawn into.
    const platform::TexturePtr& output() const { return output_; }
    const std::shared_ptr<BallRollerSheet>& sheet() const { return sheet_; }
    // Texture pixels per drawn pixel (the sphere is always 64 pixels wide).
    float resolution() const { return resolution_; }
    void setResolution(float r) { resolution_ = r; }
    // The sphere is drawn again on the next frame.
    void invalidate();

private:
    std::shared_ptr<BallRollerSheet> sheet_;
    platform::TexturePtr picture_;
    platform::TexturePtr output_;
    BallRollerEffect effect_;
    float resolution_ = 1;
    int slot_ = -1;
};
