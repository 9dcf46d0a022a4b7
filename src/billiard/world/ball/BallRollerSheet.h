#pragma once
#include <array>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Texture.h"

class BallRollerFilter;

// The shared target of the ball spheres of one picture: a sheet of 4 x 4
// slots of 64 pixels, one per ball. Whenever a ball's rotation changed, one
// run of the ball program redraws every slot straight from the ball
// pictures; the rollers then show their slots, so all of them are drawn in
// one batch. The sheet is drawn at the point of the display list where its
// `updater()` stands (before the rollers).
class BallRollerSheet : public platform::FragmentFilter,
                        public std::enable_shared_from_this<BallRollerSheet> {
public:
    explicit BallRollerSheet(std::shared_ptr<platform::TextureBase> picture);
    ~BallRollerSheet() override;

    // The picture the slots sample (the base of the balls' textures).
    const std::shared_ptr<platform::TextureBase>& picture() const { return picture_; }
    bool full() const;
    // Takes a free slot for `filter` (-1 when full).
    int take(BallRollerFilter* filter);
    void release(int slot);
    // The slot's region of the sheet.
    platform::TexturePtr slotTexture(int slot) const;
    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Redraws the slots when a ball changed (called by the updater while the
    // display list is drawn).
    void run(platform::Painter& painter);
    // The display object that runs the sheet when it is drawn.
    const std::shared_ptr<platform::DisplayObject>& updater();

private:
    std::shared_ptr<platform::TextureBase> picture_;
    std::shared_ptr<platform::TextureBase> output_;
    platform::TexturePtr outputTexture_;
    std::array<BallRollerFilter*, 16> slots_{};
    std::shared_ptr<platform::DisplayObject> updater_;
    std::vector<std::array<float, 4>> regs_, rects_;
    bool dirty_ = true;
};
