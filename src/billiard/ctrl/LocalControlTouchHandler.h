#pragma once
#include <functional>
#include <memory>

#include "billiard/ctrl/AimControl.h"
#include "billiard/ctrl/TouchInput.h"
#include "platform/events/EventDispatcher.h"

class ITouchAimHost;
namespace platform {
class Quad;
}

// The invisible full-stage touch layer over the table: a touch near the cue
// ball drags it (when the match allows), any other touch aims. Its display
// object is a transparent, touchable quad (100 by 100 until the game screen
// sizes it to the stage, above the world and below the table overlays), so
// it sees the touches no control above it takes.
class LocalControlTouchHandler {
public:
    static constexpr double DRAG_GRAB_MARGIN = 0.4;

    // Follows the match's "onTurnEnded" on `game` and aborts.
    LocalControlTouchHandler(ITouchAimHost& host, platform::EventDispatcher& game);
    ~LocalControlTouchHandler();
    LocalControlTouchHandler(const LocalControlTouchHandler&) = delete;
    LocalControlTouchHandler& operator=(const LocalControlTouchHandler&) = delete;

    // Set every frame by the match: aiming phase with a local player on turn.
    bool enabled = true;

    void setTapToAimEnabled(bool value) { aim_.tapToAimEnabled = value; }
    bool tapToAimEnabled() const { return aim_.tapToAimEnabled; }
    void setAimDraggerCallbacks(std::function<void(double)> aimSet) { aim_.aimCallback = std::move(aimSet); }
    void setBallDraggerCallbacks(std::function<void()> begin, std::function<void(double, double)> move,
                                 std::function<void()> end);

    const std::shared_ptr<platform::Quad>& displayObject() const { return quad_; }

    // One touch event on the layer; null when the event holds no touch on it.
    void onTouch(const TouchInput* touch);
    void abort();
    bool dragInProgress() const { return dragging_; }

private:
    bool offerToDrag(const TouchInput& t, const platform::Vec2& p);
    void endDrag();

    ITouchAimHost& host_;
    platform::EventDispatcher& game_;
    std::shared_ptr<platform::Quad> quad_;
    platform::ListenerHandle turnEndedHandle_ = 0;
    AimControl aim_;
    bool dragging_ = false;
    std::function<void()> dragBegin_;
    std::function<void(double, double)> dragMove_;
    std::function<void()> dragEnd_;
};
