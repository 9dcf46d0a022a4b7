#pragma once
#include <functional>
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/physics/Vec2.h"

// The cue-ball spin as a point inside a circle drawn as the cue ball: x to
// the right, y upward, never outside the unit circle. Two forms: the HUD's
// small spin button, which only shows the point and raises "triggered" when
// tapped, and the large selector, on which a touch moves the point. It is on
// the per-frame clock from its construction until it is disposed.
class BallSpinSelector : public platform::Container {
public:
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr std::uint32_t TINT_ENABLED = 0xFFFFFF;
    static constexpr std::uint32_t TINT_DISABLED = 0x777777;

    explicit BallSpinSelector(bool isSelector = false, double x = 0, double y = 0,
                              platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<BallSpinSelector> create(bool isSelector = false, double x = 0, double y = 0,
                                                    platform::FrameClock& clock = platform::FrameClock::main());

    // Shows this point; no callback.
    void setSpin(double x, double y);
    // The live point.
    platform::Vec2& getSpin() { return selection_; }
    // Called with (x, y) at every change made by touch.
    void setSpinSelectedCallback(std::function<void(double, double)> callback) { spinSelected_ = std::move(callback); }
    // Called when a touch on the selector form ends; empty removes it.
    void setFinishedCallback(std::function<void()> callback) { finished_ = std::move(callback); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Draws the dot at the point.
    void advanceTime(double time);
    void dispose() override;

    bool isSelector() const { return isSelector_; }
    double radiusFixer() const { return radiusFixer_; }
    int maxSelectorRadius() const { return maxSelectorRadius_; }
    const std::shared_ptr<platform::Image>& bg() const { return bg_; }
    const std::shared_ptr<platform::Image>& selector() const { return selector_; }

private:
    void onTouch(platform::Event& e);
    void select(float localX, float localY, bool ended);

    bool isSelector_;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<platform::Image> selector_;
    platform::Vec2 selection_;
    std::function<void(double, double)> spinSelected_;
    std::function<void()> finished_;
    double radiusFixer_;
    int maxSelectorRadius_ = 0;
    bool enabled_ = true;
    platform::FrameClock& clock_;
    platform::ClockHandle clockHandle_ = 0;
};
