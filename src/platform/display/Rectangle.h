/*
 * Plain float rectangle arithmetic, stored as a corner and a size, with the far edges computed
 * when needed.
 */
#pragma once
#include <algorithm>

#include "platform/display/Point.h"

namespace platform {

// An axis-aligned rectangle; width and height are never negative once
// normalised through the helpers below.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    bool contains(float px, float py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
    bool contains(Point p) const { return contains(p.x, p.y); }

    // The smallest rectangle holding both.
    Rectangle united(const Rectangle& o) const {
        // An empty rectangle still takes part with its position: uniting one at 0,0 with one
        // starting at 50,50 gives a result that starts at 0,0.
        const float l = std::min(x, o.x), t = std::min(y, o.y);
        const float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rectangle intersection(const Rectangle& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that only touch count as apart: spans 0 to 10 and 10 to 20 give `l` 10 and
        // `r` 10, so the size is zero, not negative.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

} // namespace platform
