/*
 * Holds unowned pointers to its buttons and at most one of them as the selection. Selection
 * requests from buttons or callers meet in setSelectedItem(), which updates the buttons quietly
 * and then raises the events.
 */
#include "platform/controls/ToggleGroup.h"

#include <algorithm>

#include "platform/controls/ToggleButton.h"

namespace platform {

ToggleGroup::~ToggleGroup() {
    for (ToggleButton* b : items_) b->group_ = nullptr;
}

// Null and repeated items are ignored. A button that arrives selected becomes the selection if
// there is none, without a "change".
void ToggleGroup::addItem(ToggleButton* item) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    items_.push_back(item);
    if (item->isSelected()) {
        if (selected_)
            item->setSelectedQuietly(false);  // one selection only: the earlier one stays
        else
            selected_ = item;
    }
}

void ToggleGroup::removeItem(ToggleButton* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    // The item is out of the list and the selection cleared before "change" is raised, so
    // listeners see the final state.
    items_.erase(it);
    if (selected_ == item) {
        selected_ = nullptr;
        dispatchEventWith("change");
    }
}

ToggleButton* ToggleGroup::getItemAt(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index)] : nullptr;
}

int ToggleGroup::selectedIndex() const {
    auto it = std::find(items_.begin(), items_.end(), selected_);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// An index out of range yields null and so clears the selection, as 7 does in a group of three.
void ToggleGroup::setSelectedIndex(int index) { setSelectedItem(getItemAt(index)); }

void ToggleGroup::setSelectedItem(ToggleButton* item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    if (item == selected_) return;
    ToggleButton* old = selected_;
    selected_ = item;
    // Both buttons are updated before the first event, so no listener finds two selected. The old
    // button reports first, then the new one, then the group.
    if (old) old->setSelectedQuietly(false);
    if (item) item->setSelectedQuietly(true);
    if (old) old->dispatchEventWith("change");
    if (item) item->dispatchEventWith("change");
    dispatchEventWith("change");
}

} // namespace platform
