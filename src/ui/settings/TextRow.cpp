/*
 * Styles the label before placing it, since the trailing position depends on the width of the
 * text.
 */
#include "ui/settings/TextRow.h"

#include "ui/UITheme.h"
#include "ui/settings/SettingsRowLayout.h"

TextRow::TextRow(const std::string& txt, const std::string& info) : BaseSettingsRow(txt) {
    info_ = MyLabel::create(info);
    info_->setName("info");
    info_->style(UITheme::TEXT_FORMAT_18);
    addChild(info_);
    placeAtTrailingEdge(*this, *info_);
}
