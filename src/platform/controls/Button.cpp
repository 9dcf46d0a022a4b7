/*
 * Turns touches into button states and a trigger, and lays out skin, label and overlay to match.
 * Setters and touches only store the new value and call `invalidate`; `draw` does all placing and
 * measuring. Everything visible sits in one content object, so a press can shrink it as a whole
 * while the button's own bounds stay put. `pressed_` remembers a press that began on the button,
 * apart from the state being shown.
 */
#include "platform/controls/Button.h"

#include <algorithm>

#include "platform/controls/ScrollContainer.h"
#include "platform/controls/Theme.h"
#include "platform/display/TouchEvent.h"

namespace platform {

Button::Button() {
    addChild(content_);
    content_->addChild(overlay_);
    addEventListener(DisplayEvents::TOUCH, [this](Event& e) {
        if (auto* t = TouchEvent::from(e)) onTouch(*t);
    });
}

void Button::setEnabled(bool enabled) {
    // The same state again keeps a press under way.
    if (enabled == isEnabled()) return;
    // Forgetting the press here means that a finger lifted after the button was disabled, or
    // disabled and enabled again, does not trigger it.
    Control::setEnabled(enabled);
    pressed_ = false;
    setState(enabled ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setState(ButtonState s) {
    // Touch events may ask for the same state over and over; only a real change causes a redraw.
    if (s == state_) return;
    state_ = s;
    invalidate();
}

void Button::setSkin(ButtonState state, DisplayObjectPtr skin) {
    auto& slot = skins_[static_cast<int>(state)];
    // The old skin may be on the display list, so it is taken off before its slot is reused. The
    // new one is added by `draw` once its state is current.
    if (slot) slot->removeFromParent();
    slot = std::move(skin);
    invalidate();
}

// A state without a skin of its own uses slot 0. The result is null when that is empty too, and
// `draw` then shows only label and overlay.
DisplayObjectPtr Button::currentSkin() const {
    const auto& s = skins_[static_cast<int>(state_)];
    if (s) return s;
    if (state_ == ButtonState::Hover && skins_[static_cast<int>(ButtonState::Down)] == nullptr) return skins_[0];
    return skins_[0];
}

void Button::setLabel(const std::string& text) {
    if (text == labelText_) return;
    labelText_ = text;
    invalidate();
}

void Button::setLabelFormat(ButtonState state, const TextFormat& format) {
    formats_[static_cast<int>(state)] = format;
    invalidate();
}

void Button::setLabelAlign(TextAlign align) {
    labelAlign_ = align;
    invalidate();
}

const std::shared_ptr<TextField>& Button::labelRenderer() {
    if (!label_) {
        label_ = Theme::current().createTextRenderer();
        label_->setTouchable(false);
        // Inserting at the overlay's index pushes the overlay up by one: skin, overlay becomes
        // skin, label, overlay.
        content_->addChildAt(label_, static_cast<int>(content_->getChildIndex(overlay_.get())));
    }
    return label_;
}

void Button::setPaddings(float left, float right, float top, float bottom) {
    padL_ = left, padR_ = right, padT_ = top, padB_ = bottom;
    invalidate();
}

void Button::draw() {
    // Skin: only the current one is on the display list.
    const DisplayObjectPtr skin = currentSkin();
    for (const auto& s : skins_)
        if (s && s != skin && s->parent() == content_.get()) s->removeFromParent();
    if (skin && skin->parent() != content_.get()) content_->addChildAt(skin, 0);

    float labelW = 0, labelH = 0;
    // Once a label exists it is updated for an empty text as well, otherwise the old words would
    // stay on screen.
    if (!labelText_.empty() || label_) {
        TextField& l = *labelRenderer();
        l.setText(labelText_);
        const auto& f = formats_[static_cast<int>(state_)] ? formats_[static_cast<int>(state_)] : formats_[0];
        if (f) l.setFormat(*f);
        l.setAlign(labelAlign_ ? *labelAlign_ : TextAlign::Center);
        // The last draw gave the label a fixed width; it is cleared so that the text is measured
        // at its natural size.
        l.clearWidth();
        labelW = l.textWidth();
        labelH = l.textHeight();
    }
    float skinW = 0, skinH = 0;
    // Slot 0 sets the measured size in every state, so a larger skin for another state does not
    // make the button grow.
    if (skins_[0]) {
        skinW = skins_[0]->width();
        skinH = skins_[0]->height();
    }
    // Must come before the actual size is read. A skin 100 wide with a label of 90 and paddings of
    // 10 each side measures max(100, 110) = 110.
    setMeasuredSize(std::max(skinW, labelW + padL_ + padR_), std::max(skinH, labelH + padT_ + padB_));
    const float w = actualWidth(), h = actualHeight();
    if (skin) {
        skin->setPosition(0, 0);
        skin->setWidth(w);
        skin->setHeight(h);
    }
    if (label_) {
        const float inner = std::max(0.0f, w - padL_ - padR_);
        label_->setWidth(inner);
        // Centres the text between the paddings: height 60, paddings 10 and 6 and a text of 20
        // give 10 + (60 - 16 - 20) / 2 = 22.
        label_->setPosition(padL_, padT_ + (h - padT_ - padB_ - labelH) / 2);
    }
    // Pressed content shrinks about the centre.
    const float s = state_ == ButtonState::Down ? scaleWhenDown_ : 1.0f;
    // Pivot and position are the same point, so scale 1 leaves the content at the origin. At 0.9 a
    // width of 100 begins at 50 - 45 = 5.
    content_->setPivot(w / 2, h / 2);
    content_->setPosition(w / 2, h / 2);
    content_->setScale(s);
    // The overlay stays on top.
    content_->setChildIndex(overlay_.get(), static_cast<int>(content_->numChildren()) - 1);
}

DisplayObject* Button::hitTest(Point local) {
    // When no child is hit, the whole rectangle still counts, including the rim that shrunken
    // content leaves bare and a button without a skin.
    if (DisplayObject* hit = Control::hitTest(local)) return hit;
    if (!visible() || !touchable()) return nullptr;
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= actualWidth() && local.y <= actualHeight();
    return inside && hitTestMask(local) ? this : nullptr;
}

void Button::onTouch(TouchEvent& e) {
    if (!isEnabled()) return;
    auto touch = e.getTouch(this);
    if (!touch) {
        // Without a touch on the button a hover ends, but a press under way keeps its look.
        if (!pressed_) setState(ButtonState::Up);
        return;
    }
    // Measured in the button's own space, not the content's, so the shrinking does not move the
    // edges under the finger.
    const Point p = touch->getLocation(this);
    const bool inside = p.x >= 0 && p.y >= 0 && p.x <= actualWidth() && p.y <= actualHeight();
    switch (touch->phase) {
    case TouchPhase::Hover:
        setState(ButtonState::Hover);
        break;
    case TouchPhase::Began:
        pressed_ = true;
        setState(ButtonState::Down);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // Sliding off shows Up but keeps the press, so sliding back shows Down again. A drag of a
        // surrounding scroll container also releases the look.
        if (pressed_) setState(inside && !ScrollContainer::draggedAround(*this) ? ButtonState::Down : ButtonState::Up);
        break;
    case TouchPhase::Ended: {
        // Decided before `pressed_` is cleared: the press must have begun here, end inside and not
        // have become a scroll.
        const bool fire = pressed_ && inside && !ScrollContainer::draggedAround(*this);
        pressed_ = false;
        setState(ButtonState::Up);
        if (fire) {
            // Hold ourselves: a handler may drop the last outside reference.
            auto self = shared_from_this();
            // The state is already Up when handlers run, and the button's own hook comes before
            // the listeners.
            onTriggered();
            dispatchEventWith(TRIGGERED);
        }
        break;
    }
    }
}

} // namespace platform
