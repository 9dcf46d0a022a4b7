#pragma once
#include "billiard/world/ball/IBallAnimator.h"
#include "platform/anim/FrameClock.h"

// Plays a ball drawing's fade-in when the ball comes back into play and its
// drop into a pocket, with tweens on a frame clock (time based, apart from
// the physics step).
class BallAnimator : public IBallAnimator {
public:
    static constexpr double FADE_TIME = 0.25;
    static constexpr double FADE_DELAY_MAX = 0.12;
    static constexpr double DROP_TIME_1 = 0.15;
    static constexpr double DROP_TIME_2 = 0.1;

    explicit BallAnimator(IBallDrawing* graphic, platform::FrameClock& clock = platform::FrameClock::main());
    ~BallAnimator() override;

    bool ongoing() const override { return ongoing_; }
    void setGraphic(IBallDrawing* graphic) override;
    void setScaleFactor(double value) override { scale_ = value; }
    void onEnterPlay(double x, double y) override;
    void onEnterPocket(const Pocket& pocket) override;

private:
    void cancel();
    void tweenTo(double time, double x, double y, double alpha, platform::Tween::Callback done);

    IBallDrawing* graphic_;
    platform::FrameClock& clock_;
    double scale_ = 1;
    bool ongoing_ = false;
};
