/*
 * Draws a two-state switch and turns touches into state changes. The setters and onTouch() record
 * state and invalidate, while draw() picks the track, places the thumb and fills the free side
 * with the text. Every state change goes through setSelected(), which raises "change" only when
 * the value differs.
 */
#include "platform/controls/ToggleSwitch.h"

#include <cmath>

#include "platform/controls/ScrollContainer.h"
#include "platform/controls/Theme.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

namespace platform {

ToggleSwitch::ToggleSwitch() {
    plainTrack_ = Quad::create(120, 44, offColor_);
    thumb_ = Quad::create(44, 44, 0xffffff);
    addChild(plainTrack_);
    addChild(thumb_);
    addEventListener(DisplayEvents::TOUCH, [this](Event& e) {
        if (auto* t = TouchEvent::from(e)) onTouch(*t);
    });
}

void ToggleSwitch::setSelected(bool on) {
    if (on == on_) return;
    on_ = on;
    invalidate();
    dispatchEventWith("change");
}

void ToggleSwitch::setTexts(const std::string& onText, const std::string& offText) {
    onText_ = onText;
    offText_ = offText;
    invalidate();
}

void ToggleSwitch::setTextFormat(const TextFormat& f) {
    // Creates the label if draw() has not yet done so, so that a format set early is kept; draw()
    // then uses this same label.
    if (!label_) {
        label_ = Theme::current().createTextRenderer();
        label_->setTouchable(false);
        addChild(label_);
    }
    label_->setFormat(f);
    invalidate();
}

// The new skins are not added here: draw() attaches only the one for the current state. A null
// skin makes that state use the plain track.
void ToggleSwitch::setTrackSkins(DisplayObjectPtr on, DisplayObjectPtr off) {
    if (trackOn_) trackOn_->removeFromParent();
    if (trackOff_) trackOff_->removeFromParent();
    trackOn_ = std::move(on);
    trackOff_ = std::move(off);
    invalidate();
}

// Null leaves the switch without a thumb, and draw() then centres the text over the full width.
void ToggleSwitch::setThumbSkin(DisplayObjectPtr thumb) {
    if (thumb_) thumb_->removeFromParent();
    thumb_ = std::move(thumb);
    if (thumb_) addChild(thumb_);
    invalidate();
}

void ToggleSwitch::setTrackColors(std::uint32_t on, std::uint32_t off) {
    onColor_ = on;
    offColor_ = off;
    invalidate();
}

void ToggleSwitch::draw() {
    if (!label_) {
        label_ = Theme::current().createTextRenderer();
        label_->setTouchable(false);
        addChild(label_);
    }
    DisplayObjectPtr track = on_ ? trackOn_ : trackOff_;
    DisplayObjectPtr otherTrack = on_ ? trackOff_ : trackOn_;
    if (otherTrack) otherTrack->removeFromParent();
    if (track) {
        plainTrack_->removeFromParent();
        // Index 0 keeps the track beneath the thumb and label.
        if (track->parent() != this) addChildAt(track, 0);
    } else {
        if (plainTrack_->parent() != this) addChildAt(plainTrack_, 0);
        plainTrack_->setColor(on_ ? onColor_ : offColor_);
        track = plainTrack_;
    }
    const float w = hasExplicitWidth() ? explicitWidth() : track->width();
    const float h = hasExplicitHeight() ? explicitHeight() : track->height();
    setMeasuredSize(w, h);
    track->setPosition(0, 0);
    track->setWidth(w);
    track->setHeight(h);
    float tw = 0;
    if (thumb_) {
        tw = thumb_->width();
        // The comparison flips the side for right to left. With a width of 120 and a thumb of 44,
        // the thumb sits at x = 76 when on and 0 when off, and the other way round with rtl_ set.
        thumb_->setPosition(on_ != rtl_ ? w - tw : 0, (h - thumb_->height()) / 2);
        setChildIndex(thumb_.get(), static_cast<int>(numChildren()) - 1);
    }
    label_->setText(on_ ? onText_ : offText_);
    label_->clearWidth();
    const float free = w - tw;
    // The text is centred in the part the thumb leaves free. With 76 free and a text 30 wide, it
    // starts at 23 when the thumb is on the right and at 44 + 23 = 67 when it is on the left.
    label_->setPosition((on_ != rtl_ ? 0 : tw) + (free - label_->textWidth()) / 2, (h - label_->textHeight()) / 2);
}

void ToggleSwitch::onTouch(TouchEvent& e) {
    if (!isEnabled()) return;
    auto t = e.getTouch(this);
    if (!t) return;
    const Point p = t->getLocation(this);
    if (t->phase == TouchPhase::Began) {
        pressed_ = true;
        dragged_ = false;
        downX_ = p.x;
    } else if (t->phase == TouchPhase::Moved && pressed_) {
        // Only sideways movement of more than 10 counts, and the press then stays a drag even if
        // the finger returns.
        if (std::fabs(p.x - downX_) > 10) dragged_ = true;
    } else if (t->phase == TouchPhase::Ended && pressed_) {
        // Cleared before the early return, so the press is over even when draggedAround() leaves
        // the state unchanged.
        pressed_ = false;
        if (ScrollContainer::draggedAround(*this)) return;
        const float w = actualWidth();
        if (dragged_) {
            // A drag sets the state by the side it ends on: released at 80 of 120 it means on, or
            // off for right to left. A tap instead flips the state, and only if released inside
            // the box.
            setSelected((p.x > w / 2) != rtl_);
        } else if (p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= actualHeight()) {
            setSelected(!on_);
        }
    }
}

} // namespace platform
