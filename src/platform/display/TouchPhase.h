#pragma once

namespace platform {

// The state of one finger (or the mouse) in a touch event.
enum class TouchPhase {
    Hover,       // the mouse moves over an object without a pressed button
    Began,       // the finger went down
    Moved,       // the finger moved while down
    Stationary,  // the finger is down but did not move in this event
    Ended,       // the finger went up
};

} // namespace platform
