/*
 * Shows one of two faces for a cue, a picture button or a box of requirements, and switches
 * between them on each update by whether a texture is given. A press travels from the inner button
 * through one listener to whichever action is set at that moment, so actions can be swapped
 * without touching the listener. Visibility also decides the reported size.
 */
#include "ui/shop/cue/CueBtn.h"

#include <cmath>

#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

ChooseCueBtn::ChooseCueBtn() : MyTextureButton(UIImages::texture("recharge-btn")) { setName("chooseCueBtn"); }

void ChooseCueBtn::updateData(const platform::TexturePtr& texture) {
    setTexture(platform::ButtonState::Up, texture);
    setTexture(platform::ButtonState::Down, texture);
    invalidate();
}

RequiredStaffsView::RequiredStaffsView() {
    setName("requiredStaffs");
    bg_ = UIImages::plate("cups_bg", WIDTH, HEIGHT);
    bg_->setPivot(0, 0);
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    label_ = MyLabel::create();
    label_->style(UITheme::TEXT_FORMAT_15);
    label_->textHorizontalAlign("center");
    label_->setWidth(WIDTH);
    label_->setTouchable(false);
    addChild(label_);
    setTouchable(false);
}

// The label is validated before its height is read, so the centring uses the new text and not the
// previous one.
void RequiredStaffsView::updateData(const std::string& lvlString, const std::string& shrdsString) {
    label_->setText(lvlString + "\n" + shrdsString);
    label_->validate();
    label_->setPosition(0, std::floor((HEIGHT - label_->height()) / 2));
}

CueBtn::CueBtn() {
    button_ = ChooseCueBtn::create();
    // Both faces start hidden and touches start off, so nothing shows or reacts until the first
    // updateData().
    button_->setVisible(false);
    addChild(button_);
    required_ = RequiredStaffsView::create();
    required_->setVisible(false);
    addChild(required_);
    // The button's own click sound comes first; then the state's action, if any.
    pressed_ = button_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (!action_) return;
        // The action may detach itself while it runs.
        auto action = action_;
        // Running the copy keeps the callable and its captures alive even if detachActions() or
        // setAction() replaces `action_` during the call.
        action();
    });
    setTouchable(false);
}

void CueBtn::updateData(const platform::TexturePtr& texture, const std::string& lvlString,
                        const std::string& shrdsString) {
    // A null texture is the signal for the requirement box; the two strings are ignored when a
    // texture is given.
    if (texture) {
        required_->setVisible(false);
        button_->updateData(texture);
        button_->validate();
        button_->setVisible(true);
        setTouchable(true);
    } else {
        button_->setVisible(false);
        required_->updateData(lvlString, shrdsString);
        required_->setVisible(true);
        setTouchable(false);
    }
}

// While the button is hidden, even before the first update, the size is the box's 140 x 49.
float CueBtn::width() { return button_->visible() ? button_->width() : RequiredStaffsView::WIDTH; }
float CueBtn::height() { return button_->visible() ? button_->height() : RequiredStaffsView::HEIGHT; }

// The listener holds a bare `this`, and button() hands out shared ownership, so it is removed here
// before the base class disposes; the zeroed handle lets a second call skip the removal.
void CueBtn::dispose() {
    detachActions();
    if (pressed_) button_->removeEventListener(pressed_);
    pressed_ = 0;
    platform::Container::dispose();
}
