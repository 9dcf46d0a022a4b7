/*
 * Tests two boxes for overlap or containment and grows one to enclose another, corner by corner;
 * nothing here checks that lower stays at or below upper.
 */
#pragma once
#include <algorithm>

#include "platform/physics/Vec2.h"

namespace platform::physics {

// An axis-aligned box.
struct AABB {
    Vec2 lower;
    Vec2 upper;
    bool overlaps(const AABB& o) const {
        // Shared edges count: spans 0..1 and 1..2 overlap.
        return !(o.lower.x > upper.x || o.lower.y > upper.y || lower.x > o.upper.x || lower.y > o.upper.y);
    }
    bool contains(const AABB& o) const {
        return lower.x <= o.lower.x && lower.y <= o.lower.y && o.upper.x <= upper.x && o.upper.y <= upper.y;
    }
    void combine(const AABB& o) {
        lower = {std::min(lower.x, o.lower.x), std::min(lower.y, o.lower.y)};
        upper = {std::max(upper.x, o.upper.x), std::max(upper.y, o.upper.y)};
    }
};

} // namespace platform::physics
