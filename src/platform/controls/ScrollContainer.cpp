/*
 * Moves a clipped content container by touch, by direct setters and by a clock-driven glide. Each
 * of these ends in applyPosition, which places the content at the negated scroll position and
 * reports real changes. During a drag onTouch tracks the finger's velocity, and on release it
 * starts the ticker; step then runs on each tick until both axes rest inside their limits. Drawing
 * stacks the children when a layout is set, measures the result, and corrects the position only
 * while nothing is dragging or gliding.
 */
#include "platform/controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

namespace platform {

ScrollContainer::ScrollContainer(FrameClock& clock) : clock_(clock) {
    content_ = Container::create();
    maskQuad_ = Quad::create(1, 1);
    addChild(content_);
    setMask(maskQuad_);
    addEventListener(DisplayEvents::TOUCH, [this](Event& e) {
        if (auto* t = TouchEvent::from(e)) onTouch(*t);
    });
}

ScrollContainer::~ScrollContainer() {
    // The tick callback captures this, so it must leave the clock before the object goes. The
    // clock is held by reference and has to outlive a running ticker.
    if (ticker_) clock_.remove(ticker_);
}

bool ScrollContainer::draggedAround(const DisplayObject& object) {
    // The walk starts at the parent, so a dragged container does not count as dragged around
    // itself.
    for (const Container* p = object.parent(); p; p = p->parent())
        if (const auto* s = dynamic_cast<const ScrollContainer*>(p); s && s->isDragging()) return true;
    return false;
}

void ScrollContainer::dispose() {
    stopMotion(false);
    Control::dispose();
}

void ScrollContainer::setBackgroundSkin(DisplayObjectPtr skin) {
    if (background_) background_->removeFromParent();
    background_ = std::move(skin);
    if (background_) addChildAt(background_, 0);
    invalidate();
}

float ScrollContainer::contentWidth() {
    // Measured from the origin to the far edge, so space before the children counts: one child at
    // x 10, 50 wide, gives 60 plus the right padding.
    const Rectangle b = content_->getBounds(content_.get());
    return std::max(0.0f, b.x + b.width + (stack_ ? stack_->paddingRight : 0));
}

float ScrollContainer::contentHeight() {
    const Rectangle b = content_->getBounds(content_.get());
    return std::max(0.0f, b.y + b.height + (stack_ ? stack_->paddingBottom : 0));
}

float ScrollContainer::maxHorizontalScrollPosition() {
    // Brings pending layout up to date first, so the limit is taken from current sizes.
    validate();
    return scrollsH_ ? std::max(0.0f, contentWidth() - viewWidth()) : 0;
}

float ScrollContainer::maxVerticalScrollPosition() {
    validate();
    return scrollsV_ ? std::max(0.0f, contentHeight() - viewHeight()) : 0;
}

bool ScrollContainer::needsRedraw() {
    if (!stack_) return false;
    const auto& kids = content_->children();
    // The last draw saved two numbers per child. Comparing the counts first also keeps the indexes
    // below in range.
    if (kids.size() != stackedSizes_.size() / 2) return true;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->width() != stackedSizes_[2 * i] || kids[i]->height() != stackedSizes_[2 * i + 1]) return true;
    return false;
}

void ScrollContainer::setVerticalLayout(bool on, float gap) {
    if (!on) return setLayout(std::nullopt);
    StackLayout l;
    l.gap = gap;
    setLayout(l);
}

void ScrollContainer::draw() {
    if (stack_) {
        const StackLayout& l = *stack_;
        stackedSizes_.clear();
        float along = 0, across = 0;
        const auto& kids = content_->children();
        for (const auto& c : kids) {
            const float w = c->width(), h = c->height();
            stackedSizes_.push_back(w);
            stackedSizes_.push_back(h);
            along += (l.horizontal ? w : h);
            across = std::max(across, l.horizontal ? h : w);
        }
        // Gaps lie only between children: three of 40 with a gap of 10 take 140. The check for
        // none keeps the unsigned size() - 1 from wrapping.
        if (!kids.empty()) along += l.gap * static_cast<float>(kids.size() - 1);
        // The room inside the paddings, by the set size or else the content's own.
        const float roomW = (hasExplicitWidth() ? explicitWidth() : (l.horizontal ? along : across) + l.paddingLeft +
                                                                       l.paddingRight) -
                            l.paddingLeft - l.paddingRight;
        const float roomH = (hasExplicitHeight() ? explicitHeight() : (l.horizontal ? across : along) + l.paddingTop +
                                                                        l.paddingBottom) -
                            l.paddingTop - l.paddingBottom;
        auto offset = [](StackLayout::Align a, float room, float size) {
            // Centring 80 in a room of 200 gives 60. Children larger than the room start at the
            // padding instead of at a negative offset, which scrolling could not reach.
            if (a == StackLayout::Align::Center) return std::max(0.0f, (room - size) / 2);
            if (a == StackLayout::Align::End) return std::max(0.0f, room - size);
            return 0.0f;
        };
        float at = l.horizontal ? l.paddingLeft + offset(l.horizontalAlign, roomW, along)
                                : l.paddingTop + offset(l.verticalAlign, roomH, along);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const float w = stackedSizes_[2 * i], h = stackedSizes_[2 * i + 1];
            if (l.horizontal)
                kids[i]->setPosition(at, l.paddingTop + offset(l.verticalAlign, roomH, h));
            else
                kids[i]->setPosition(l.paddingLeft + offset(l.horizontalAlign, roomW, w), at);
            at += (l.horizontal ? w : h) + l.gap;
        }
    }
    // Without a set size, show all the content (up to the maximum height).
    const float ch = contentHeight();
    // The mask, background and limits below read the actual size, so the measuring comes first.
    setMeasuredSize(contentWidth(), maxH_ > 0 ? std::min(ch, maxH_) : ch);
    maskQuad_->setSize(std::max(0.0f, actualWidth()), std::max(0.0f, actualHeight()));
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
    // A drag or spring may hold the position outside the limits on purpose; clamping then would
    // cancel the elastic edge.
    if (!moving_ && !dragging_) {
        // Limits may have moved: keep the position inside them.
        const float mx = scrollsH_ ? std::max(0.0f, contentWidth() - viewWidth()) : 0;
        const float my = scrollsV_ ? std::max(0.0f, contentHeight() - viewHeight()) : 0;
        // Content of 500 in a view of 200, scrolled to 300, moves to 200 if it shrinks to 400.
        // Such a correction also sends the scroll event, here from within draw.
        applyPosition(std::clamp(posX_, 0.0f, mx), std::clamp(posY_, 0.0f, my));
    }
}

void ScrollContainer::setHorizontalScrollPosition(float x) {
    stopMotion(false);
    applyPosition(std::clamp(x, 0.0f, maxHorizontalScrollPosition()), posY_);
}

void ScrollContainer::setVerticalScrollPosition(float y) {
    stopMotion(false);
    applyPosition(posX_, std::clamp(y, 0.0f, maxVerticalScrollPosition()));
}

void ScrollContainer::applyPosition(float x, float y) {
    content_->setPosition(-x, -y);
    if (x == posX_ && y == posY_) return;
    posX_ = x;
    posY_ = y;
    // The new position is stored by now, so the hook and the listeners both read it. The subclass
    // hook runs before the listeners.
    scrolled();
    dispatchEventWith(SCROLL);
}

float ScrollContainer::elastic(float pos, float max) const {
    // With elasticity 0.33 and a maximum of 300, a raw position of 400 shows as 333 and one of
    // -100 as -33.
    if (pos < 0) return pos * elasticity_;
    if (pos > max) return max + (pos - max) * elasticity_;
    return pos;
}

void ScrollContainer::onTouch(TouchEvent& e) {
    if (!isEnabled()) {
        // Turned off under a finger (a screen opening, say): it no longer
        // scrolls, but still hears the finger lift, or it would stay
        // "dragging" and controls inside would miss the next tap.
        for (const auto& touch : e.touches()) {
            if (touch->id != touchId_ || touch->phase != TouchPhase::Ended) continue;
            touchId_ = -1;
            pressed_ = false;
            if (dragging_) {
                dragging_ = false;
                velX_ = velY_ = 0;
                startMotion();  // back inside the limits
            }
        }
        return;
    }
    // While one finger is tracked no new touch is looked for, so a second finger cannot take over
    // the drag.
    std::shared_ptr<Touch> t = touchId_ >= 0 ? nullptr : e.getTouch(this, TouchPhase::Began);
    if (t) {
        touchId_ = t->id;
        pressed_ = true;
        // Taken in the container's own space; the content's space moves with the scrolling and
        // would distort the distances.
        const Point p = t->getLocation(this);
        startTouchX_ = lastX_ = p.x;
        startTouchY_ = lastY_ = p.y;
        lastTime_ = t->timestamp;
        // A finger on gliding content stops it where it is.
        if (moving_) {
            stopMotion(false);
            // Counts as a drag at once, with no threshold and no SCROLL_START, so controls inside
            // do not take this touch as a press.
            dragging_ = true;
        }
        startPosX_ = posX_;
        startPosY_ = posY_;
        velX_ = velY_ = 0;
        return;
    }
    if (touchId_ < 0) return;
    for (const auto& touch : e.touches()) {
        if (touch->id != touchId_) continue;
        const Point p = touch->getLocation(this);
        if (touch->phase == TouchPhase::Moved) {
            const float dx = p.x - startTouchX_, dy = p.y - startTouchY_;
            if (!dragging_ && ((scrollsH_ && std::fabs(dx) > DRAG_THRESHOLD) ||
                               (scrollsV_ && std::fabs(dy) > DRAG_THRESHOLD))) {
                dragging_ = true;
                // Start from here so the content does not jump by the threshold.
                startTouchX_ = p.x;
                startTouchY_ = p.y;
                dispatchEventWith(SCROLL_START);
            }
            if (dragging_) {
                const double dt = touch->timestamp - lastTime_;
                if (dt > 0) {
                    // Smoothed velocity of the finger, in content motion.
                    const float ivx = static_cast<float>(-(p.x - lastX_) / dt);
                    const float ivy = static_cast<float>(-(p.y - lastY_) / dt);
                    // A finger moving up 10 units in 0.02 s gives 500; from rest velY_ becomes
                    // 300, and after a second such move 420. Moves with equal timestamps skip
                    // this, which avoids dividing by zero.
                    velX_ = 0.6f * ivx + 0.4f * velX_;
                    velY_ = 0.6f * ivy + 0.4f * velY_;
                    lastTime_ = touch->timestamp;
                }
                lastX_ = p.x;
                lastY_ = p.y;
                // Derived from the drag's start, not from the last shown position, so the edge
                // resistance is applied once and does not build up with each move.
                const float rx = startPosX_ - (p.x - startTouchX_);
                const float ry = startPosY_ - (p.y - startTouchY_);
                applyPosition(scrollsH_ ? elastic(rx, maxHorizontalScrollPosition()) : posX_,
                              scrollsV_ ? elastic(ry, maxVerticalScrollPosition()) : posY_);
            }
        } else if (touch->phase == TouchPhase::Ended) {
            touchId_ = -1;
            pressed_ = false;
            if (!dragging_) return;
            dragging_ = false;
            // A finger that rested before lifting leaves nothing to glide with.
            if (touch->timestamp - lastTime_ > 0.1) velX_ = velY_ = 0;
            if (!scrollsH_) velX_ = 0;
            if (!scrollsV_) velY_ = 0;
            // Started even with zero velocity: the ticks then pull an overshoot back and end with
            // SCROLL_COMPLETE.
            startMotion();
        }
    }
}

void ScrollContainer::startMotion() {
    // One ticker at a time; a second would advance the content twice per tick.
    if (moving_) return;
    moving_ = true;
    ticker_ = clock_.addFunction([this](double dt) { step(dt); }, life_.watch());
}

void ScrollContainer::stopMotion(bool complete) {
    if (ticker_) clock_.remove(ticker_);
    ticker_ = 0;
    const bool was = moving_;
    moving_ = false;
    if (complete && was) dispatchEventWith(SCROLL_COMPLETE);
}

void ScrollContainer::step(double dt) {
    if (dt <= 0) return;
    // Decay factors are per 1/60 s, so they are raised to this power to make the glide independent
    // of tick length: at 1/30 s, 0.95 becomes about 0.90.
    const float frames = static_cast<float>(dt * 60.0);
    auto axis = [&](float pos, float& vel, float max) {
        const bool outside = pos < 0 || pos > max;
        if (!outside) {
            pos += vel * static_cast<float>(dt);
            vel *= std::pow(decel_, frames);
            // Decay by a factor never reaches zero by itself, so a slow glide is cut off here.
            if (std::fabs(vel) < 5) vel = 0;
            return pos;
        }
        const float edge = pos < 0 ? 0 : max;
        // Past the edge: the glide dies quickly and the content springs back.
        const bool outward = (pos < 0 && vel < 0) || (pos > max && vel > 0);
        if (outward) {
            pos += vel * static_cast<float>(dt);
            vel *= std::pow(0.6f, frames);
        } else {
            vel = 0;
        }
        // The distance past the edge shrinks by 15% per 1/60 s: 40 units out becomes 34.
        pos = edge + (pos - edge) * std::pow(0.85f, frames);
        // Lands exactly on the edge, since the approach would otherwise go on in ever smaller
        // steps.
        if (std::fabs(pos - edge) < 0.5f && std::fabs(vel) < 20) {
            pos = edge;
            vel = 0;
        }
        return pos;
    };
    const float nx = scrollsH_ ? axis(posX_, velX_, maxHorizontalScrollPosition()) : posX_;
    const float ny = scrollsV_ ? axis(posY_, velY_, maxVerticalScrollPosition()) : posY_;
    applyPosition(nx, ny);
    // Zero velocity alone is not rest: the spring-back sets it to zero while the content is still
    // outside the limits.
    const bool rest = velX_ == 0 && velY_ == 0 && nx >= 0 && nx <= maxHorizontalScrollPosition() && ny >= 0 &&
                      ny <= maxVerticalScrollPosition();
    if (rest) stopMotion(true);
}

} // namespace platform
