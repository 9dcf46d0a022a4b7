#pragma once

namespace platform {

// A position or a vector in some display object's coordinate space.
struct Point {
    float x = 0;
    float y = 0;
};

} // namespace platform
