#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/events/EventDispatcher.h"
#include "ui/hud/aiming/PowerBarCallbacks.h"

namespace platform {
class Touch;
}

// The power bar: the player drags along it, the cue drawn inside slides back
// with the power, and lifting the finger shoots. Laid out along its own x
// axis (the holder rotates and mirrors it); every movement is measured in the
// bar's own units, so rotation, mirroring and scale of the holder count. Its
// HUD writes `enabled` and `power` and calls `advanceTime` once a frame.
class PowerBar : public platform::Container {
public:
    static constexpr int ORIENTATION_VERTICAL = 0;
    static constexpr int ORIENTATION_HORIZONTAL = 1;
    // Below or at this drag a release does not shoot.
    static constexpr double MIN_SHOT_DRAG = 0.02;

    PowerBar();
    static std::shared_ptr<PowerBar> create() { return std::make_shared<PowerBar>(); }

    PowerBarCallbacks callbacks;

    int orientation() const { return orientation_; }
    void setOrientation(int value);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    double power() const { return power_; }
    void setPower(double value) { power_ = value; }
    // The fade toward shown or hidden and the cue's slide for the power.
    void advanceTime(double time);
    void setCueAsset(const std::string& textureName);
    // Forgets the drag of the turn.
    void onTurnEnd();

    // The background's height while horizontal, its width while vertical.
    float height() override;

    double drag() const { return drag_; }
    bool dragging() const { return dragging_; }
    double touchAreaScale() const { return touchAreaScale_; }
    // The travel of the cue at full power, in bar units (mask width less 4).
    double travel() const;
    const std::shared_ptr<platform::Image>& background() const { return background_; }
    const std::shared_ptr<platform::Quad>& touchArea() const { return touchArea_; }
    const std::shared_ptr<platform::Image>& cue() const { return cue_; }
    const std::shared_ptr<platform::Quad>& cueMask() const { return mask_; }

protected:
    // Laid out by the background alone: the cue is clipped inside it and the
    // taller touch area does not count.
    bool contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) override;

private:
    void applyOrientation();
    void onTouch(platform::Event& e);

    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::Quad> touchArea_;
    std::shared_ptr<platform::Image> cue_;
    std::shared_ptr<platform::Quad> mask_;
    double power_ = 0;
    int orientation_ = -1;
    double drag_ = 0;
    bool dragging_ = false;
    double touchAreaScale_ = 1;
    bool enabled_ = true;
    bool listening_ = false;
    float bgW_ = 0, bgH_ = 0;
};
