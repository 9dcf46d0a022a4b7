#pragma once
#include <memory>

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

namespace platform {

class DisplayObject;

// One finger (id 0 is the mouse). A touch keeps the object it began on as
// its target until it ends, wherever the finger goes.
class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    float globalX = 0, globalY = 0;
    float previousGlobalX = 0, previousGlobalY = 0;
    // 1 for a single tap, 2 for a double tap, and so on (counted on Began).
    int tapCount = 0;
    // Stage time in seconds of the last change.
    double timestamp = 0;
    std::weak_ptr<DisplayObject> target;

    // Position in the space of `space` (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // True when the target is `object` or one of its descendants.
    bool isTouching(const DisplayObject* object) const;
    // True when the finger is now over `object` (or a descendant) on its
    // stage: a touch that began on a button and ends over it is a tap.
    bool isOver(DisplayObject* object) const;
};

} // namespace platform
