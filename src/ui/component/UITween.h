/*
 * Animates one property of a display object by handing the main clock's tween a getter and a
 * setter. Both lock a weak pointer on each call, so the closures do not keep the object alive.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayObject.h"

// Tweens of a display object's properties on the main frame clock. The
// tween targets the object (so `removeTweens(object)` stops it) and does
// nothing once the object is gone.
class UITween {
public:
    enum class Prop { X, Y, Alpha, Scale, ScaleX, ScaleY };
    static std::shared_ptr<platform::Tween> to(const std::shared_ptr<platform::DisplayObject>& object, double time,
                                               const std::string& transition, Prop prop, double end) {
        std::weak_ptr<platform::DisplayObject> w = object;
        // The raw pointer only identifies the target for removal; the lambdas reach the object
        // through the weak pointer.
        auto tween = platform::FrameClock::main().tween(object.get(), time, transition);
        tween->animate(
            [w, prop]() -> double {
                auto o = w.lock();
                // This value has no effect on the object, as the setter returns early as well.
                if (!o) return 0;
                switch (prop) {
                case Prop::X: return o->x();
                case Prop::Y: return o->y();
                case Prop::Alpha: return o->alpha();
                // Scale takes its start from scaleX alone, so it expects both axes to carry the
                // same scale beforehand.
                case Prop::Scale:
                case Prop::ScaleX: return o->scaleX();
                case Prop::ScaleY: return o->scaleY();
                }
                // The switch covers all the enumerators; this return serves the path after it,
                // which the compiler may still consider reachable.
                return 0;
            },
            [w, prop](double v) {
                auto o = w.lock();
                if (!o) return;
                const float f = static_cast<float>(v);
                switch (prop) {
                case Prop::X: o->setX(f); break;
                case Prop::Y: o->setY(f); break;
                case Prop::Alpha: o->setAlpha(f); break;
                case Prop::Scale: o->setScale(f); break;
                case Prop::ScaleX: o->setScaleX(f); break;
                case Prop::ScaleY: o->setScaleY(f); break;
                }
            },
            end);
        // Returned so that the caller can configure it further, for example with a repeat count or
        // reversing.
        return tween;
    }
};
