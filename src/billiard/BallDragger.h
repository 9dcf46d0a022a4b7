#pragma once
#include "billiard/other/PoolConfig.h"

class Ball;
class Table;

// Whether, and where, the cue ball may be dragged this turn, and the drag in
// progress. Bounds are in table units for the ball's centre.
class BallDragger {
public:
    struct Bounds {
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    // Fractions of the play area, moved inward by the ball's radius.
    static Bounds toTableUnits(const PoolConfig::Rectangle& fractions, const Table& table, double radius);
    void setBounds(const PoolConfig::Rectangle& fractions, const Table& table, double cueBallRadius) {
        bounds_ = toTableUnits(fractions, table, cueBallRadius);
    }
    bool isEnabled() const { return enabled_; }
    void enable() { enabled_ = true; }
    void disable() {
        finish();
        enabled_ = false;
    }
    void start(Ball* target) { target_ = target; }
    void finish() { target_ = nullptr; }
    bool ongoingDrag() const { return target_ != nullptr; }
    Ball* target() const { return target_; }
    const Bounds& bounds() const { return bounds_; }

private:
    bool enabled_ = false;
    Ball* target_ = nullptr;
    Bounds bounds_;
};
