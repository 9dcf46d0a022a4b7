#pragma once
#include <cmath>
#include <memory>

#include "billiard/IBreakShotGate.h"
#include "billiard/rules/TurnType.h"
#include "platform/physics/Vec2.h"

class PoolGame;
namespace platform {
class DisplayObject;
}

// Holds the opponent's replayed break until the aim and cue-ball position it
// is played from have been taken note of: the note is renewed in every frame
// without a finger on the screen (anywhere on it), replay entries to play or
// a drag under way.
class Prerecorder : public IBreakShotGate {
public:
    Prerecorder() = default;
    ~Prerecorder() override;
    Prerecorder(const Prerecorder&) = delete;
    Prerecorder& operator=(const Prerecorder&) = delete;

    void initialize(PoolGame& game);
    void advance();
    void start(double angle, double power);
    bool isStateContemporary() const;

    // --- IBreakShotGate
    void enable() override { enabled = true; }
    void disable() override { enabled = false; }
    bool isEnabled() const override { return enabled; }
    bool isStateContemporary(int angle, const platform::Vec2& cueBall) const override;
    void advanceTime(double) override { advance(); }
    void dispose() override;

    bool enabled = false;
    // Whether a finger was on the screen in the last frame the gate was on.
    bool userTouching() const { return userTouching_; }
    double presumedAngle() const { return presumedAngle_; }

private:
    bool fingerOnScreen() const;

    PoolGame* context_ = nullptr;
    // The table's touch layer: the screen is the stage it stands on.
    std::shared_ptr<platform::DisplayObject> touchArea_;
    bool userTouching_ = false;
    double presumedAngle_ = NAN;
    platform::Vec2 cueBall_;
    const TurnType* turnType_ = nullptr;
};
