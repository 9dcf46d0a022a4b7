#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayEvents.h"
#include "platform/display/Touch.h"
#include "platform/events/Event.h"

namespace platform {

// The "touch" event: every current touch, dispatched to each touch's target
// and bubbling up from there (each object hears it once per change).
class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> touches)
        : Event(DisplayEvents::TOUCH, {}, true), touches_(std::move(touches)) {}

    // The event as a TouchEvent, or null for any other event.
    static TouchEvent* from(Event& e) { return dynamic_cast<TouchEvent*>(&e); }

    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }
    // Touches on `target` (or its descendants), optionally in one phase.
    std::vector<std::shared_ptr<Touch>> getTouches(const DisplayObject* target,
                                                   std::optional<TouchPhase> phase = std::nullopt) const;
    // The first of those, or null.
    std::shared_ptr<Touch> getTouch(const DisplayObject* target,
                                    std::optional<TouchPhase> phase = std::nullopt, int id = -1) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<std::shared_ptr<Touch>> touches_;
};

} // namespace platform
