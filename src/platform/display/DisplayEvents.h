#pragma once

namespace platform {

// Names of the events the display list raises.
class DisplayEvents {
public:
    // Bubbles from the object that joined a container.
    static constexpr const char* ADDED = "added";
    // Sent to every object of a subtree that became connected to the stage.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    // Bubbles from the object that is about to leave its container.
    static constexpr const char* REMOVED = "removed";
    // Sent to every object of a subtree that is about to lose the stage.
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // Sent once a frame to every object on the stage that listens; data: seconds (double).
    static constexpr const char* ENTER_FRAME = "enterFrame";
    // A `TouchEvent`, bubbling from the touched object up to the stage.
    static constexpr const char* TOUCH = "touch";
    // On the stage when its size changed; data: `Point` with the new width and height.
    static constexpr const char* RESIZE = "resize";
};

} // namespace platform
