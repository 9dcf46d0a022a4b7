/*
 * Joins two radios in one toggle group, sets them side by side and reports the group's selected
 * index to the callback. The starting choice and the layout come before the listener is added. The
 * destructor and dispose share one handle, so whichever runs second finds it zero and leaves the
 * group alone.
 */
#include "ui/settings/RadioRow.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/component/UIImages.h"
#include <cmath>

#include "ui/settings/SettingsRowLayout.h"

RadioRow::RadioRow(const std::string& txt, int orientation, std::function<void(int)> toggleCallback)
    : BaseSettingsRow(txt) {
    const auto& s = App::_I_().languages->STRINGS();
    const bool rtl = uiDirection().orientation < 0;
    group_ = platform::ToggleGroup::create();
    radios_ = platform::Container::create();
    radios_->setName("radios");
    auto make = [&](const std::string& label, const std::string& name) {
        auto r = MyRadio::create();
        r->setName(name);
        r->setLabel(label);
        r->setIcons(UIImages::image("radio-unselected"), UIImages::image("radio-selected"));
        r->setIconOnRight(rtl);
        r->setToggleGroup(group_);
        radios_->addChild(r);
        // Validated here so that the widths and heights used for placing are measured ones.
        r->validate();
        return r;
    };
    // The reported 0 and 1 rest on the vertical radio joining the group first; reading direction
    // changes only the positions.
    vertical_ = make(s.vertical, "verticalRadio");
    horizontal_ = make(s.horizontal, "horizontalRadio");
    // In reading order: vertical first.
    auto& first = rtl ? horizontal_ : vertical_;
    auto& second = rtl ? vertical_ : horizontal_;
    first->setPosition(0, 0);
    second->setPosition(first->width() + RADIO_GAP, std::floor((first->height() - second->height()) / 2));
    // The starting choice is made before anyone listens, so opening saves nothing.
    group_->setSelectedIndex(orientation == 0 ? 0 : 1);
    addChild(radios_);
    placeAtTrailingEdge(*this, *radios_);
    change_ = group_->addEventListener("change", [this, cb = std::move(toggleCallback)](platform::Event&) {
        if (cb) cb(group_->selectedIndex() == 0 ? 0 : 1);
    });
}

RadioRow::~RadioRow() {
    if (change_ && group_) group_->removeEventListener(change_);
    change_ = 0;
}

void RadioRow::dispose() {
    if (change_ && group_) group_->removeEventListener(change_);
    change_ = 0;
    // Runs after the listener is gone, so emptying the group reports no choice.
    for (const auto& r : {vertical_, horizontal_})
        if (r) r->setToggleGroup(nullptr);
    BaseSettingsRow::dispose();
}
