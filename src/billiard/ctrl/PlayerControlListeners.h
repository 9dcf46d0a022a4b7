#pragma once
#include <functional>

#include "platform/events/Event.h"

// A bundle of controller listeners; a null field is simply not hooked.
struct PlayerControlListeners {
    using Fn = std::function<void(platform::Event&)>;
    Fn onPlayShot;
    Fn onBallDragBegin;
    Fn onBallDragMove;  // the event's data is a platform::Vec2
    Fn onBallDragEnd;
    Fn onChangeAngle;
    Fn onChangePower;

    void purge() { *this = PlayerControlListeners{}; }
};
