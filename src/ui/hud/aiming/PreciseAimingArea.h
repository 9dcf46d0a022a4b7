#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

class PoolGame;

// The fine-aim roller: a vertical strip with a ribbed roller; dragging along
// it turns the local player's aim by DELTA_MULTIPLIER radians per unit of
// vertical movement (in the area's own units), finer than aiming on the table.
// Moving the finger down turns the aim clockwise on screen, in either layout
// direction. The running angle is kept in radians, so movements smaller than
// one controller step add up. Its HUD writes `enabled` and calls `advanceTime`
// once a frame.
//
// The ribs are one picture repeated down the strip as geometry (a texture
// window of RIBS repeats), scrolled by moving the window: the strip batches
// with the rest of the HUD instead of taking an off-screen pass of its own.
class PreciseAimingArea : public platform::Container {
public:
    static constexpr double DELTA_MULTIPLIER = 0.00007;
    static constexpr double RIBS = 55;

    explicit PreciseAimingArea(PoolGame& game);
    static std::shared_ptr<PreciseAimingArea> create(PoolGame& game) {
        return std::make_shared<PreciseAimingArea>(game);
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // The fade toward shown or hidden.
    void advanceTime(double time);

    double angleRadians() const { return angleRadians_; }
    const std::shared_ptr<platform::Image>& background() const { return background_; }
    const std::shared_ptr<platform::Image>& roller() const { return roller_; }
    // The ribs' scroll in heights of the whole strip (-1 to 1).
    double rollerOffsetY() const { return rollerOffsetY_; }
    const std::shared_ptr<platform::Image>& shadow() const { return shadow_; }
    const std::shared_ptr<platform::Quad>& touchArea() const { return touchArea_; }

protected:
    // Laid out by the background alone.
    bool contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) override;

private:
    void onTouch(platform::Event& e);

    PoolGame& context_;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::Image> roller_;
    std::shared_ptr<platform::Image> shadow_;
    std::shared_ptr<platform::Quad> touchArea_;
    double angleRadians_ = 0;
    double rollerOffsetY_ = 0;
    bool enabled_ = true;
    bool listening_ = false;
};
