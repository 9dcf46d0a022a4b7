/*
 * Turns one conversation row into a sized, word-wrapped label. The constructor fixes the label's
 * width; commitData() then sets style, side and text for the row's data and lays the label out,
 * because the height is known only after that. lineText() builds the string from its arguments
 * alone.
 */
#include "ui/chat/ConversationItemRenderer.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr const char* RLM = "\u200F";
constexpr const char* LRM = "\u200E";
}

ConversationItemRenderer::ConversationItemRenderer() {
    setName("ConversationItemRenderer");
    label_ = MyLabel::create();
    label_->setName("line");
    label_->style(UITheme::TEXT_FORMAT_21);
    label_->setWordWrap(true);
    label_->setWidth(WIDTH);
    label_->setTouchable(false);
    addChild(label_);
}

std::string ConversationItemRenderer::lineText(const ConversationRowDataModel& row, bool rightToLeft) {
    std::string prefix;
    if (!row.writerUsername.empty())
        prefix = rightToLeft ? " :" + row.writerUsername + " <" : "> " + row.writerUsername + ": ";
    if (rightToLeft) return prefix + "\n" + RLM + row.msg + LRM;
    return prefix + "\n" + row.msg;
}

void ConversationItemRenderer::commitData() {
    // Data of another type, or none, leaves the label and the row's size as they were.
    const auto* row = std::any_cast<ConversationRowDataModel>(&data());
    if (!row) return;
    const auto& d = uiDirection();
    label_->style(row->isMine ? UITheme::TEXT_FORMAT_LIGHT_BLUE_21 : UITheme::TEXT_FORMAT_21);
    label_->textHorizontalAlign(std::string(d.alignment));
    label_->setText(lineText(*row, d.orientation < 0));
    label_->validate();
    const float h = label_->height();
    // Pivot and position share the box's centre, so the half turn leaves the label in the same
    // box: at h 60 both are (207.5, 30).
    if (turned_) {
        label_->setPivot(WIDTH / 2, h / 2);
        label_->setPosition(WIDTH / 2, h / 2);
        label_->setRotation(static_cast<float>(M_PI));
    }
    setSize(WIDTH, h);
}
