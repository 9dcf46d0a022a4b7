/*
 * Shows a chat phrase in a row panel, whose size the renderer takes over once, on construction.
 */
#include "ui/hud/InGameChatItemRenderer.h"

#include "data/model/ChatDataModel.h"

InGameChatItemRenderer::InGameChatItemRenderer() {
    row_ = IngameMenuRow::create();
    addChild(row_);
    setSize(row_->width(), row_->height());
}

void InGameChatItemRenderer::commitData() {
    // Null or differently typed data leaves the previous phrase and id in place.
    if (const auto* c = std::any_cast<std::shared_ptr<const ChatDataModel>>(&data()); c && *c) {
        id = static_cast<int>((*c)->id);
        row_->updateText((*c)->text.value_or(""));
    }
}
