#pragma once
#include <array>
#include <vector>

#include "billiard/other/BallDefinition.h"

// Every fixed number of one eight-ball match: the physical
// constants of balls, cushions and table, the contact slops, the sixteen ball
// definitions, the rack, the spots and the cue-ball drag areas. Lengths are in
// table units (origin at the table centre, x right, y down).
class PoolConfig {
public:
    // A rectangle: x, y is the top-left corner.
    struct Rectangle {
        double x = 0, y = 0, width = 0, height = 0;
        double left() const { return x; }
        double right() const { return x + width; }
        double top() const { return y; }
        double bottom() const { return y + height; }
    };

    static constexpr double BALL_linearDamping = 0.9;
    static constexpr double BALL_angularDamping = 0.9;
    static constexpr double BALL_restitution_min = 0.55;
    static constexpr double BALL_restitution_max = 0.95;
    static constexpr double BALL_restitution_break = 0.99;
    static constexpr double BALL_friction = 0;
    static constexpr double BALL_density = 30;
    static constexpr double EDGE_restitution = 0.7;
    static constexpr double EDGE_friction = 0;
    static constexpr double EDGE_density = 0;
    static constexpr double linearSlop_MAX = 0.00001;
    static constexpr double linearSlop_REGULAR = 0.005;
    static constexpr double BALL_RADIUS = 0.147;
    static constexpr double SIZE_TABLE_W = 10;
    static constexpr double SIZE_TABLE_H = 5.22;
    static constexpr double SIZE_RAILING = 0.215;

private:
    static constexpr double SQRT3 = 1.7320508075688772;  // the double nearest the square root of 3

public:
    static constexpr double spottingPositionCueBallX = 0;
    static constexpr double spottingPositionCueBallY = 0;
    static constexpr double spottingPositionEightBallX = 2.5 + 2 * SQRT3 * 0.147;
    static constexpr double spottingPositionEightBallY = 0;
    static constexpr double spottingPositionOtherBallX = 0;
    static constexpr double spottingPositionOtherBallY = 0;

    PoolConfig();

    // The sixteen definitions in ball-index order.
    std::vector<BallDefinition> ballParams;
    // In fractions of the play area, from the table centre.
    const Rectangle dragBounds_EVERYWHERE;
    const Rectangle dragBounds_KITCHEN;

    // The rack; only indices 0 to 15 have a position: any other index is
    // logged as an error and reads as the table centre.
    double getInitialPositionX(unsigned ballIndex) const { return rackValue(ballIndex, 0); }
    double getInitialPositionY(unsigned ballIndex) const { return rackValue(ballIndex, 1); }

private:
    static Rectangle boundsToRectangle(double xLeft, double xRight, double yTop, double yBottom);
    double rackValue(unsigned ballIndex, unsigned axis) const;
    std::array<double, 32> rack_{};
};
