/*
 * Tracks which fingers are down and tells the display objects under them about changes. SDL events
 * enter at handleSdl, which picks a touch id and scales the position; inject updates that touch,
 * marks the other down touches Stationary and gathers the targets; dispatch walks from the targets
 * up through their parents. A touch must begin before it can move or end, and it keeps the target
 * found at its start. Targets are held by shared pointers during a dispatch, because listeners may
 * drop objects.
 */
#include "platform/display/TouchProcessor.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform {
namespace {
std::shared_ptr<DisplayObject> strong(DisplayObject* o) {
    return o ? o->weak_from_this().lock() : nullptr;
}
} // namespace

void TouchProcessor::inject(TouchPhase phase, int id, float x, float y) {
    // A NaN never equals the last position, so it would pass the no-change test for moves and stay
    // as the touch's position.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double now = stage_.time();
    std::vector<std::shared_ptr<DisplayObject>> targets;
    std::shared_ptr<Touch> changed;
    auto down = touches_.find(id);

    if (phase == TouchPhase::Hover) {
        if (down != touches_.end()) return;
        if (!hover_ || hover_->id != id) {
            hover_ = std::make_shared<Touch>();
            hover_->id = id;
            hover_->previousGlobalX = x, hover_->previousGlobalY = y;
        } else {
            hover_->previousGlobalX = hover_->globalX, hover_->previousGlobalY = hover_->globalY;
        }
        hover_->globalX = x, hover_->globalY = y;
        hover_->phase = TouchPhase::Hover;
        hover_->timestamp = now;
        auto target = strong(stage_.hitTest({x, y}));
        hover_->target = target;
        bool hand = false;
        for (DisplayObject* o = target.get(); o && !hand; o = o->parent()) hand = o->useHandCursor();
        stage_.setHandCursor(hand);
        auto old = hoverTarget_.lock();
        hoverTarget_ = target;
        for (auto& [tid, t] : touches_) {
            t->phase = TouchPhase::Stationary;
            if (auto tt = t->target.lock()) targets.push_back(tt);
        }
        if (target) targets.push_back(target);
        // The object the mouse left hears it too: the touch no longer names it.
        if (old && old != target) targets.push_back(old);
        dispatch(targets, hover_);
        return;
    }

    if (phase == TouchPhase::Began) {
        if (down != touches_.end()) return;
        if (hover_ && hover_->id == id) {
            hover_.reset();
            hoverTarget_.reset();
        }
        auto t = std::make_shared<Touch>();
        t->id = id;
        t->globalX = t->previousGlobalX = x;
        t->globalY = t->previousGlobalY = y;
        LastTap& last = lastTaps_[id];
        // Measured from the previous down of this id, not from the first of the series. Downs at
        // 1.0, 1.2 and 1.4 s on one spot count 1, 2, 3; the next at 1.8 s comes 0.4 s later, over
        // the limit, and counts 1 again. A time of -1 marks an id without an earlier tap.
        const bool again = last.time >= 0 && now - last.time <= MULTITAP_TIME &&
                           std::hypot(x - last.x, y - last.y) <= MULTITAP_DISTANCE;
        t->tapCount = again ? last.count + 1 : 1;
        last = {now, x, y, t->tapCount};
        t->phase = TouchPhase::Began;
        t->timestamp = now;
        auto target = strong(stage_.hitTest({x, y}));
        t->target = target;
        touches_[id] = t;
        changed = t;
    } else {
        if (down == touches_.end()) return;
        changed = down->second;
        // An unchanged move is dropped, but an end at the same spot must pass, or the finger would
        // stay down.
        if (phase == TouchPhase::Moved && changed->globalX == x && changed->globalY == y) return;
        changed->previousGlobalX = changed->globalX, changed->previousGlobalY = changed->globalY;
        changed->globalX = x, changed->globalY = y;
        changed->phase = phase == TouchPhase::Ended ? TouchPhase::Ended : TouchPhase::Moved;
        changed->timestamp = now;
    }
    for (auto& [tid, t] : touches_) {
        if (t != changed) t->phase = TouchPhase::Stationary;
        if (auto tt = t->target.lock()) targets.push_back(tt);
    }
    dispatch(targets);
    // Erased after the dispatch, which builds its event from touches_, so that listeners still see
    // the Ended touch.
    if (changed->phase == TouchPhase::Ended) touches_.erase(changed->id);
}

void TouchProcessor::dispatch(const std::vector<std::shared_ptr<DisplayObject>>& targets,
                              const std::shared_ptr<Touch>& hover) {
    std::vector<std::shared_ptr<Touch>> all;
    for (auto& [tid, t] : touches_) all.push_back(t);
    if (hover) all.push_back(hover);
    // Each object hears the change once, even when several touches lead to it.
    std::set<DisplayObject*> visited;
    for (const auto& t : targets) {
        // The chain is fixed before its first listener runs, so a listener that moves or removes
        // an object does not change the path.
        std::vector<std::shared_ptr<DisplayObject>> chain;
        for (DisplayObject* o = t.get(); o; o = o->parent()) chain.push_back(strong(o));
        TouchEvent ev(all);
        ev.setTarget(t.get());
        for (auto& o : chain) {
            // With two fingers on two buttons of one panel, the panel hears the event through the
            // first button's chain and is skipped in the second.
            if (!o || !visited.insert(o.get()).second) continue;
            o->invokeOwnListeners(ev);
            if (ev.stopsPropagation()) break;
        }
    }
}

void TouchProcessor::cancelAll() {
    std::vector<std::shared_ptr<DisplayObject>> targets;
    for (auto& [tid, t] : touches_) {
        t->phase = TouchPhase::Ended;
        if (auto tt = t->target.lock()) targets.push_back(tt);
    }
    if (!targets.empty()) dispatch(targets);
    touches_.clear();
    hover_.reset();
    hoverTarget_.reset();
    fingers_.clear();
}

// Gives a new finger the lowest id not in use: with 1 and 3 taken it gets 2. Without create an
// unknown finger yields -1, as for motion after cancelAll has emptied the map.
int TouchProcessor::idForFinger(std::int64_t fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, i] : fingers_)
            if (i == id) taken = true;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

void TouchProcessor::handleSdl(const SDL_Event& e, float sx, float sy) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report touch-screen fingers as mouse events; those are skipped because the
        // finger events below cover them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        inject(e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, 0,
               static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        // A held button without touch 0, as after cancelAll, counts as hovering, because inject
        // would ignore a Moved.
        const bool pressed = (e.motion.state & SDL_BUTTON_LMASK) != 0 && touches_.count(0) != 0;
        inject(pressed ? TouchPhase::Moved : TouchPhase::Hover, 0, static_cast<float>(e.motion.x) * sx,
               static_cast<float>(e.motion.y) * sy);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = idForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window, so 0.5 on a stage 800 wide is
        // 400.
        inject(phase, id, e.tfinger.x * stage_.stageWidth(), e.tfinger.y * stage_.stageHeight());
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
    }
    default:
        break;
    }
}

} // namespace platform
