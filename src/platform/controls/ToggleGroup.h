#pragma once
#include <memory>
#include <vector>
#include "platform/events/EventDispatcher.h"

namespace platform {

class ToggleButton;

// Keeps exactly one of its toggles selected once any is (a radio group).
// Raises "change" when the selection moves.
class ToggleGroup : public EventDispatcher {
public:
    static std::shared_ptr<ToggleGroup> create() { return std::make_shared<ToggleGroup>(); }
    ~ToggleGroup() override;

    void addItem(ToggleButton* item);
    void removeItem(ToggleButton* item);
    std::size_t numItems() const { return items_.size(); }
    ToggleButton* getItemAt(int index) const;

    int selectedIndex() const;
    ToggleButton* selectedItem() const { return selected_; }
    // -1 clears the selection.
    void setSelectedIndex(int index);
    void setSelectedItem(ToggleButton* item);

private:
    friend class ToggleButton;
    std::vector<ToggleButton*> items_;
    ToggleButton* selected_ = nullptr;
};

} // namespace platform
