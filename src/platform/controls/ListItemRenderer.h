#pragma once
#include <any>
#include <memory>
#include "platform/controls/Control.h"

namespace platform {

class List;

// The base of every list row: it keeps its data item, its index and its
// owner list, and rebuilds its view from the item in `commitData` each time
// the list hands it a (new) item. The list recycles renderers, so a view
// must show only what its current item gives it.
class ListItemRenderer : public Control {
public:
    std::string kind() const override { return "ListItemRenderer"; }

    const std::any& data() const { return data_; }
    int index() const { return index_; }
    List* owner() const { return owner_; }
    bool isSelected() const { return selected_; }

    // Called by the list.
    void assign(const std::any& data, int index, List* owner);
    void setSelected(bool selected);
    // Asks the renderer to fill its view again from the same item.
    void refresh();
    // A row takes touches anywhere in its box.
    DisplayObject* hitTest(Point local) override;

protected:
    // Fills the view from `data()`; sizes itself (or keeps the width the
    // list gives it).
    virtual void commitData() {}
    virtual void selectionChanged() {}
    void draw() override;

private:
    std::any data_;
    int index_ = -1;
    List* owner_ = nullptr;
    bool selected_ = false;
    bool dataDirty_ = false;
};

using ListItemRendererPtr = std::shared_ptr<ListItemRenderer>;

} // namespace platform
