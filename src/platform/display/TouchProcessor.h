#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/Touch.h"

union SDL_Event;

namespace platform {

class Stage;

// Turns finger changes into touch events on a stage. The mouse is finger 0
// (hovering while no button is pressed); touch-screen fingers get the ids
// 1, 2, ... in the order they go down.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // One change of one finger at stage coordinates. A move or end of a
    // finger that is not down, and a hover of a finger that is, are ignored.
    void inject(TouchPhase phase, int id, float x, float y);
    // SDL mouse (left button) and finger events; `windowScaleX/Y` convert
    // window coordinates to stage pixels.
    void handleSdl(const SDL_Event& e, float windowScaleX, float windowScaleY);
    // Drops every touch (the stage lost its content, or the app went away).
    void cancelAll();

    // Two downs within this time and distance count as one more tap.
    static constexpr double MULTITAP_TIME = 0.3;
    static constexpr float MULTITAP_DISTANCE = 25;

    std::size_t activeTouches() const { return touches_.size(); }

private:
    void dispatch(const std::vector<std::shared_ptr<DisplayObject>>& targets,
                  const std::shared_ptr<Touch>& hover = nullptr);
    int idForFinger(std::int64_t fingerId, bool create);

    Stage& stage_;
    std::map<int, std::shared_ptr<Touch>> touches_;  // down fingers (and the hovering mouse)
    std::shared_ptr<Touch> hover_;
    std::weak_ptr<DisplayObject> hoverTarget_;
    struct LastTap {
        double time = -1;
        float x = 0, y = 0;
        int count = 0;
    };
    std::map<int, LastTap> lastTaps_;
    std::map<std::int64_t, int> fingers_;
};

} // namespace platform
