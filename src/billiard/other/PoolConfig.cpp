/*
 * Builds the ball definitions, the drag areas and the rack once in the constructor; afterwards the
 * rack is read through one bounds-checked lookup.
 */
#include "billiard/other/PoolConfig.h"

#include <string>

#include "Log.h"

PoolConfig::Rectangle PoolConfig::boundsToRectangle(double xLeft, double xRight, double yTop, double yBottom) {
    Rectangle r;
    r.x = xLeft;
    r.y = yTop;
    r.width = xRight - xLeft;
    r.height = yBottom - yTop;
    return r;
}

PoolConfig::PoolConfig()
    : dragBounds_EVERYWHERE(boundsToRectangle(-0.5, 0.5, -0.5, 0.5)),
      dragBounds_KITCHEN(boundsToRectangle(-0.5, -0.25, -0.5, 0.5)) {
    ballParams.reserve(16);
    for (unsigned i = 0; i < 16; ++i) {
        std::string name = "bCue";
        if (i > 0) {
            name = std::to_string(i);
            name.insert(name.begin(), 'b');
        }
        ballParams.emplace_back(i, BALL_RADIUS, std::move(name));
    }
    constexpr double R = BALL_RADIUS;
    // Touching balls have centres 2 * R apart, so rows of a triangle lie SQRT3 * R apart: about
    // 0.2546, which puts row1 near x = 2.7546.
    const double row1 = 2.5 + SQRT3 * R;
    const double row2 = 2.5 + 2 * SQRT3 * R;
    const double row3 = 2.5 + 3 * SQRT3 * R;
    const double row4 = 2.5 + 4 * SQRT3 * R;
    // The two back corner balls stand 0.01 further back than the rest of their row.
    const double row4Back = 2.51 + 4 * SQRT3 * R;
    const double xy[16][2] = {
        {-2.5, 0},          // 0 cue ball
        {2.5, 0},           // 1 apex
        {row4, 2 * R},      // 2
        {row4, -2 * R},     // 3
        {row4Back, -4 * R}, // 4
        {row3, 3 * R},      // 5
        {row2, -2 * R},     // 6
        {row3, -R},         // 7
        {row2, 0},          // 8
        {row2, 2 * R},      // 9
        {row1, -R},         // 10
        {row1, R},          // 11
        {row3, R},          // 12
        {row3, -3 * R},     // 13
        {row4, 0},          // 14
        {row4Back, 4 * R},  // 15
    };
    for (int i = 0; i < 16; ++i) {
        // x goes to the even slot and y to the odd one, so ball 5 uses slots 10 and 11.
        rack_[2 * i] = xy[i][0];
        rack_[2 * i + 1] = xy[i][1];
    }
}

double PoolConfig::rackValue(unsigned ballIndex, unsigned axis) const {
    if (ballIndex >= 16) {
        Log::e("PoolConfig: no rack position for ball " + std::to_string(ballIndex));
        return 0;
    }
    return rack_[2 * ballIndex + axis];
}
