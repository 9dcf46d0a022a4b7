#pragma once
#include <memory>

#include "platform/anim/IAnimatable.h"
#include "platform/display/DisplayObject.h"

// An endless alpha pulse on the frame clock: half-way at the start, at
// `alphaMax` after a quarter pulse, at `alphaMin` after three quarters; a full
// pulse lasts twice the loop time.
class PulseFader : public platform::IAnimatable {
public:
    PulseFader(std::weak_ptr<platform::DisplayObject> target, double loopTime, double alphaMin = 0,
               double alphaMax = 1);
    void advanceTime(double seconds) override;

    double alphaMin;
    double alphaMax;

private:
    std::weak_ptr<platform::DisplayObject> target_;
    double loopTime_;
    double time_ = 0;
};

struct PulseParams {
    double alphaMin = 0;
    double alphaMax = 1;
};

// Alpha fades on the main frame clock.
class MoreTween {
public:
    // Starts a pulse; stop it by removing the returned object from the main frame clock.
    static std::shared_ptr<PulseFader> pulseFade(const std::shared_ptr<platform::DisplayObject>& o, double time,
                                                 PulseParams params = {});
    // Drops every tween of `o`, then fades its alpha to `alpha` linearly.
    static void fadeTo(const std::shared_ptr<platform::DisplayObject>& o, double time, double alpha = 0);
    // Drops every tween of `o`, fades it out ("easeOut"), then removes it from its parent and disposes it.
    static void fadeOut(const std::shared_ptr<platform::DisplayObject>& o, double time);
};
