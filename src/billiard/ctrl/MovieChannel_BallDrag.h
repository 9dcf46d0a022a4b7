#pragma once
#include <cmath>
#include <vector>

// The cue-ball drag channel: positions as pairs x + 10, y + 10 (so every
// position entry is positive), a run of n unchanged frames as one entry -n.
// Positions taken during a drag are cut to 0.01 unit; forced ones (start and
// end) go as they are.
class MovieChannel_BallDrag {
public:
    static constexpr double OFFSET = 10;

    int idle = 0;
    double prevX = NAN, prevY = NAN;
    bool began = false, ended = false;
    std::vector<double> list;

    static double round01(double v) { return std::floor(v * 100 + 0.5) / 100; }

    void add(double x, double y, bool forced = false) {
        if (!forced) {
            x = round01(x);
            y = round01(y);
        }
        if (forced || x != prevX || y != prevY) {
            if (idle > 0) list.push_back(-idle);
            idle = 0;
            list.push_back(x + OFFSET);
            list.push_back(y + OFFSET);
            prevX = x;
            prevY = y;
        } else {
            ++idle;
        }
    }
    void clear() {
        list.clear();
        idle = 0;
        began = ended = false;
    }
};
