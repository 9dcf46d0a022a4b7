/*
 * Turns touches on a quad into either a cue-ball drag or an aiming gesture. A touch is converted
 * from stage pixels to table units, offered to the drag first when dragging is allowed, and passed
 * to the aim control if the drag does not take it. Lost touches, a disabled layer and the end of a
 * turn go through abort(), which closes an open gesture.
 */
#include "billiard/ctrl/LocalControlTouchHandler.h"

#include "billiard/ctrl/ITouchAimHost.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

using platform::TouchPhase;
using platform::Vec2;

LocalControlTouchHandler::LocalControlTouchHandler(ITouchAimHost& host, platform::EventDispatcher& game)
    : host_(host), game_(game), aim_(host) {
    turnEndedHandle_ = game_.addEventListener("onTurnEnded", [this](platform::Event&) { abort(); });
    quad_ = platform::Quad::create(100, 100);
    quad_->setAlpha(0);
    quad_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
        auto* te = platform::TouchEvent::from(e);
        const auto touch = te ? te->getTouch(quad_.get()) : nullptr;
        if (!touch) {
            onTouch(nullptr);
            return;
        }
        const TouchInput in{touch->phase, touch->globalX, touch->globalY};
        onTouch(&in);
    });
}

LocalControlTouchHandler::~LocalControlTouchHandler() {
    // The listener captures this layer, so it has to be removed before the layer is gone.
    game_.removeEventListener(turnEndedHandle_);
    // The quad may outlive the layer in a display list; it goes quiet.
    quad_->removeEventListeners(platform::DisplayEvents::TOUCH);
}

void LocalControlTouchHandler::setBallDraggerCallbacks(std::function<void()> begin,
                                                       std::function<void(double, double)> move,
                                                       std::function<void()> end) {
    dragBegin_ = std::move(begin);
    dragMove_ = std::move(move);
    dragEnd_ = std::move(end);
}

void LocalControlTouchHandler::onTouch(const TouchInput* touch) {
    if (!touch || !enabled) {
        abort();
        return;
    }
    // The right to drag can end while the finger is still down; the drag is closed here because
    // the offer below is then no longer made.
    if (dragging_ && !host_.draggingAllowed()) endDrag();
    if (touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Stationary) return;
    const double scale = host_.pixelsPerUnit();
    // Written this way round, the test refuses NaN as well as zero and negative scales before the
    // division.
    if (!(scale > 0)) return;
    const Vec2 centre = host_.tableCentreOnStage();
    // With the centre at (400, 300) and 100 pixels per unit, a touch at (500, 250) becomes (1,
    // -0.5).
    const Vec2 p((touch->stageX - centre.x) / scale, (touch->stageY - centre.y) / scale);
    if (host_.draggingAllowed() && offerToDrag(*touch, p)) return;
    switch (touch->phase) {
        case TouchPhase::Began: aim_.begin(p); break;
        case TouchPhase::Moved: aim_.move(p); break;
        case TouchPhase::Ended: aim_.end(p); break;
        default: break;
    }
}

bool LocalControlTouchHandler::offerToDrag(const TouchInput& t, const Vec2& p) {
    if (t.phase == TouchPhase::Began) {
        const Vec2 c = host_.cueBallPosition();
        if (c.isWithin(host_.cueBallRadius() + DRAG_GRAB_MARGIN, p.x, p.y)) {
            dragging_ = true;
            if (dragBegin_) dragBegin_();
            return true;
        }
        return false;
    }
    // A touch that began off the ball stays an aim, even if it later crosses the ball.
    if (!dragging_) return false;
    if (t.phase == TouchPhase::Moved) {
        Vec2 v = p;
        host_.findClosestSafeSpotForCueBall(v);
        if (dragMove_) dragMove_(v.x, v.y);
        return true;
    }
    if (t.phase == TouchPhase::Ended) {
        endDrag();
        return true;
    }
    return false;
}

void LocalControlTouchHandler::endDrag() {
    // Cleared before the callback, so an abort() reached from within it does not end the drag
    // twice.
    dragging_ = false;
    if (dragEnd_) dragEnd_();
}

void LocalControlTouchHandler::abort() {
    if (dragging_) endDrag();
    if (aim_.aiming()) aim_.end(Vec2(0, 0));
}
