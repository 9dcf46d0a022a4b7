/*
 * Builds a row whose button passes each press to the given callback, until disposal removes the
 * listener.
 */
#include "ui/settings/ButtonRow.h"

#include "platform/controls/Button.h"
#include "ui/settings/SettingsRowLayout.h"

ButtonRow::ButtonRow(const std::string& txt, const std::string& btnTextureName, std::function<void()> clickCallback)
    : BaseSettingsRow(txt) {
    button_ = MyTextureButton::fromName(btnTextureName);
    button_->setName(btnTextureName);
    addChild(button_);
    // Placement comes after the button exists and has joined the row, because it reads both sizes.
    placeAtTrailingEdge(*this, *button_);
    triggered_ = button_->addEventListener(platform::Button::TRIGGERED,
                                           [cb = std::move(clickCallback)](platform::Event&) {
                                               if (cb) cb();
                                           });
}

void ButtonRow::dispose() {
    if (triggered_ && button_) button_->removeEventListener(triggered_);
    // A zero handle makes a repeated dispose skip the removal.
    triggered_ = 0;
    BaseSettingsRow::dispose();
}
