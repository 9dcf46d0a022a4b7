/*
 * Puts the text of an InGameMenu::Row into the row panel; data of another type leaves the old text
 * standing.
 */
#include "ui/hud/InGameMenuItemRenderer.h"

#include "ui/hud/InGameMenu.h"

InGameMenuItemRenderer::InGameMenuItemRenderer() {
    row_ = IngameMenuRow::create();
    addChild(row_);
    setSize(row_->width(), row_->height());
}

void InGameMenuItemRenderer::commitData() {
    if (const auto* r = std::any_cast<InGameMenu::Row>(&data())) row_->updateText(r->string);
}
