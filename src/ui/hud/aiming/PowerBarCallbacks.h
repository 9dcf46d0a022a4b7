#pragma once
#include <functional>

// The power bar's two hooks: the drag so far (in full-power units, not
// limited to 0..1) on every movement and 0 when a touch ends without
// shooting, and the release that asks for the shot. Both do nothing until set.
class PowerBarCallbacks {
public:
    std::function<void()> onRelease = [] {};
    std::function<void(double)> onDrag = [](double) {};
};
