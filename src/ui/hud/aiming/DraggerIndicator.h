#pragma once
#include <array>
#include <limits>
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

class PoolGame;

// The ball-in-hand marker: a circle with four breathing arrows around the cue
// ball while the local player may place it (a break, or ball in hand after a
// foul). Shown from the aiming phase of such a turn until the next phase
// change; on the frame clock only while shown. 58 by 58 design units, scaled
// to span 4.3 cue-ball radii.
class DraggerIndicator : public platform::Container {
public:
    static constexpr double SIZE = 58;
    static constexpr double tweenTime = 0.6;
    static constexpr double maxOffset = 2;
    static constexpr double minOffset = 0;
    static constexpr double minAlpha = 0.3;
    static constexpr double maxALpha = 0.6;
    static constexpr double RADII_ACROSS = 4.3;

    explicit DraggerIndicator(PoolGame& game);
    static std::shared_ptr<DraggerIndicator> create(PoolGame& game) {
        return std::make_shared<DraggerIndicator>(game);
    }

    void enable();
    void disable();
    void setDrawScaleFactor(double value);
    void advanceTime(double time);
    void dispose() override;

    bool isEnabled() const { return isEnabled_; }
    double offset() const { return offset_; }
    bool saturation() const { return saturation_; }
    double scaleFactor() const { return scaleFactor_; }
    const std::shared_ptr<platform::Image>& circle() const { return circle_; }
    // Top, right, bottom, left.
    const std::array<std::shared_ptr<platform::Image>, 4>& arrows() const { return arrows_; }

private:
    void onPhase();
    void placeArrows();

    PoolGame* context_;
    std::shared_ptr<platform::Image> circle_;
    std::array<std::shared_ptr<platform::Image>, 4> arrows_;
    double scaleFactor_ = 1;
    bool saturation_ = false;
    bool isEnabled_ = false;
    double offset_ = std::numeric_limits<double>::denorm_min();
    platform::FrameClock* clock_;
    platform::ClockHandle clockHandle_ = 0;
    platform::ListenerHandle phaseListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
