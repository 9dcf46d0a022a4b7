/*
 * Filters the event's touches by target, phase and id, keeping their order.
 */
#include "platform/display/TouchEvent.h"

namespace platform {

// A null target or an absent phase matches everything, so leaving out both returns all the
// touches.
std::vector<std::shared_ptr<Touch>> TouchEvent::getTouches(const DisplayObject* target,
                                                           std::optional<TouchPhase> phase) const {
    std::vector<std::shared_ptr<Touch>> out;
    for (const auto& t : touches_)
        if ((!phase || t->phase == *phase) && (!target || t->isTouching(target))) out.push_back(t);
    return out;
}

std::shared_ptr<Touch> TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                            int id) const {
    // A negative id matches any finger; 0 selects only the mouse.
    for (const auto& t : touches_)
        if ((!phase || t->phase == *phase) && (id < 0 || t->id == id) && (!target || t->isTouching(target)))
            return t;
    return nullptr;
}

} // namespace platform
