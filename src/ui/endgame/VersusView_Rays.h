#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

// Two large glows turning against each other behind a reward.
class VersusView_Rays : public platform::Container {
public:
    static constexpr double raysSpeed = 0.33; // radians per second

    VersusView_Rays();
    static std::shared_ptr<VersusView_Rays> create() { return std::make_shared<VersusView_Rays>(); }
    void advanceTime(double seconds);
    // Joins and leaves the main frame clock (the box view does both).
    void startTurning();
    void stopTurning();
    bool isTurning() const { return clockHandle_ != 0; }
    void dispose() override;

    const std::shared_ptr<platform::Image>& first() const { return first_; }
    const std::shared_ptr<platform::Image>& second() const { return second_; }

private:
    std::shared_ptr<platform::Image> first_, second_;
    platform::ClockHandle clockHandle_ = 0;
};
using VersusView_RaysPtr = std::shared_ptr<VersusView_Rays>;
