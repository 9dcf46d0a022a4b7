/*
 * Draws a settings row's plate and keeps its title on the language's leading side, placing the
 * title again after each text change.
 */
#include "ui/component/BaseSettingsRow.h"

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

BaseSettingsRow::BaseSettingsRow(const std::string& title) {
    plate_ = UIImages::rowPlate("cups_bg", 683, 87);
    addChild(plate_);
    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_18);
    addChild(title_);
    place();
}

void BaseSettingsRow::place() {
    const auto& d = uiDirection();
    title_->validate();
    // The pivot moves to the title's far edge when the offset is 1. Orientation 1 with offset 0
    // puts the left edge at 20; -1 with 1 puts the right edge at 663.
    title_->setPivot(title_->width() * d.RTLneededOffsetValue, title_->height() / 2);
    title_->setPosition(20.0f * d.orientation + 683.0f * d.RTLneededOffsetValue, 43);
}

void BaseSettingsRow::setText(const std::string& title) {
    title_->setText(title);
    place();
}
