#pragma once
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/component/IngameMenuRow.h"

// A row of the quick chat's text list: the row panel with the phrase.
class InGameChatItemRenderer : public platform::ListItemRenderer {
public:
    InGameChatItemRenderer();
    static std::shared_ptr<InGameChatItemRenderer> create() { return std::make_shared<InGameChatItemRenderer>(); }
    // The phrase id; -1 until the row has data.
    int id = -1;
    const std::shared_ptr<IngameMenuRow>& row() const { return row_; }

protected:
    void commitData() override;

private:
    std::shared_ptr<IngameMenuRow> row_;
};
