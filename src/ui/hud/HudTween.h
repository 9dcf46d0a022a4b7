#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayObject.h"

// Tweens of one float property of a display object on a given frame clock
// (the match's). The tween targets the object, so removeTweens(object)
// stops it, and it does nothing once the object is gone.
namespace hudtween {
using Get = float (platform::DisplayObject::*)() const;
using Set = void (platform::DisplayObject::*)(float);

inline std::shared_ptr<platform::Tween> to(platform::FrameClock& clock,
                                           const std::shared_ptr<platform::DisplayObject>& object, double time,
                                           Get get, Set set, double end,
                                           const std::string& transition = platform::Transitions::LINEAR) {
    std::weak_ptr<platform::DisplayObject> w = object;
    auto tween = clock.tween(object.get(), time, transition);
    tween->animate(
        [w, get]() -> double {
            auto o = w.lock();
            return o ? ((*o).*get)() : 0.0;
        },
        [w, set](double v) {
            if (auto o = w.lock()) ((*o).*set)(static_cast<float>(v));
        },
        end);
    return tween;
}
// The uniform scale (read from scaleX).
inline std::shared_ptr<platform::Tween> scaleTo(platform::FrameClock& clock,
                                                const std::shared_ptr<platform::DisplayObject>& object, double time,
                                                double end,
                                                const std::string& transition = platform::Transitions::LINEAR) {
    std::weak_ptr<platform::DisplayObject> w = object;
    auto tween = clock.tween(object.get(), time, transition);
    tween->animate(
        [w]() -> double {
            auto o = w.lock();
            return o ? o->scaleX() : 0.0;
        },
        [w](double v) {
            if (auto o = w.lock()) o->setScale(static_cast<float>(v));
        },
        end);
    return tween;
}
} // namespace hudtween
