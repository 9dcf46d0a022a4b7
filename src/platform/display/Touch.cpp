/*
 * Answers where a touch is and what it is on, by converting stage coordinates and walking up
 * parent links.
 */
#include "platform/display/Touch.h"

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace platform {

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY}) : Point{previousGlobalX, previousGlobalY};
}

Point Touch::getMovement(const DisplayObject* space) const {
    const Point a = getLocation(space), b = getPreviousLocation(space);
    return {a.x - b.x, a.y - b.y};
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The target is held weakly; if it is gone, the walk is skipped and the answer is false.
    auto t = target.lock();
    for (const DisplayObject* o = t.get(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

bool Touch::isOver(DisplayObject* object) const {
    Stage* stage = object ? object->stage() : nullptr;
    if (!stage) return false;
    // This tests the finger's present position, not the stored target, and an object off the stage
    // gives false.
    for (const DisplayObject* o = stage->hitTest({globalX, globalY}); o; o = o->parent())
        if (o == object) return true;
    return false;
}

} // namespace platform
