/*
 * Keeps a button's selected state and shows it by swapping the up skin. Alone, the button changes
 * itself and raises "change"; in a group it passes the request on, and the group calls back
 * through setSelectedQuietly() and raises the events.
 */
#include "platform/controls/ToggleButton.h"

#include "platform/controls/ToggleGroup.h"

namespace platform {

// The group stores plain pointers to its buttons, so a button has to take itself out before it is
// gone.
ToggleButton::~ToggleButton() {
    if (group_) group_->removeItem(this);
}

void ToggleButton::setSelectedQuietly(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    invalidate();
}

void ToggleButton::setSelected(bool selected) {
    if (selected == selected_) return;
    if (group_) {
        if (selected)
            group_->setSelectedItem(this);
        else if (group_->selectedItem() == this)
            group_->setSelectedItem(nullptr);
        return;
    }
    setSelectedQuietly(selected);
    dispatchEventWith("change");
}

// Leaving a group does not unselect the button, so addItem() of the next group may adopt it as its
// selection.
void ToggleButton::setToggleGroup(const std::shared_ptr<ToggleGroup>& group) {
    if (group == group_) return;
    if (group_) group_->removeItem(this);
    group_ = group;
    if (group_) group_->addItem(this);
}

void ToggleButton::setSelectedSkin(DisplayObjectPtr skin) {
    selectedSkin_ = std::move(skin);
    invalidate();
}

// In a group, tapping the selected button changes nothing, because setSelected() returns early.
void ToggleButton::onTriggered() {
    if (group_)
        setSelected(true);
    else
        setSelected(!selected_);
}

void ToggleButton::draw() {
    if (selectedSkin_) {
        // Swap the up skin for the selected one while selected.
        if (!plainSkin_) plainSkin_ = skin(ButtonState::Up);
        const DisplayObjectPtr want = selected_ ? selectedSkin_ : plainSkin_;
        if (skin(ButtonState::Up) != want) setSkin(ButtonState::Up, want);
    }
    Button::draw();
}

} // namespace platform
