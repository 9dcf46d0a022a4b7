#pragma once
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/component/IngameMenuRow.h"

// A row of the in-game menu: the row panel showing the item's text; its
// index is the item number.
class InGameMenuItemRenderer : public platform::ListItemRenderer {
public:
    InGameMenuItemRenderer();
    static std::shared_ptr<InGameMenuItemRenderer> create() { return std::make_shared<InGameMenuItemRenderer>(); }
    const std::shared_ptr<IngameMenuRow>& row() const { return row_; }

protected:
    void commitData() override;

private:
    std::shared_ptr<IngameMenuRow> row_;
};
