/*
 * Prepares a switch with its skins, direction and starting state, places it in the row and only
 * then listens for changes. Each change reaches the callback until dispose removes the listener.
 */
#include "ui/settings/ToggleRow.h"

#include "ui/component/UIImages.h"
#include "ui/settings/SettingsRowLayout.h"

ToggleRow::ToggleRow(const std::string& txt, bool isOn, std::function<void(bool)> toggleCallback)
    : BaseSettingsRow(txt) {
    toggle_ = platform::ToggleSwitch::create();
    toggle_->setName("toggle");
    toggle_->setTexts("", "");
    toggle_->setTrackSkins(UIImages::image("toggle-onTrack"), UIImages::image("toggle-offTrack"));
    toggle_->setThumbSkin(UIImages::image("toggle-thumb"));
    toggle_->setRightToLeft(uiDirection().orientation < 0);
    // The thumb rides on its track: one picture.
    toggle_->setLayoutRole(platform::LayoutRole::Picture);
    // The starting state is set before anyone listens, so opening saves nothing.
    toggle_->setSelected(isOn);
    addChild(toggle_);
    placeAtTrailingEdge(*this, *toggle_);
    // The listener holds a raw pointer to the row and reads the state from the switch when the
    // event arrives.
    change_ = toggle_->addEventListener("change", [this, cb = std::move(toggleCallback)](platform::Event&) {
        if (cb) cb(toggle_->isSelected());
    });
}

void ToggleRow::dispose() {
    if (change_ && toggle_) toggle_->removeEventListener(change_);
    // Zeroed so that a second dispose removes nothing.
    change_ = 0;
    BaseSettingsRow::dispose();
}
