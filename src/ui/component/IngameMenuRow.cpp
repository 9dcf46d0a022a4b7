#include "ui/component/IngameMenuRow.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

IngameMenuRow::IngameMenuRow() {
    plate_ = UIImages::plate("popup_bg", 350, 70);
    // A tap anywhere on the row reaches the list row that holds it.
    plate_->setTouchable(true);
    addChild(plate_);
    text_ = MyLabel::create("0");
    text_->style(UITheme::TEXT_FORMAT_25);
    text_->textHorizontalAlign("center");
    text_->setWidth(350);
    addChild(text_);
    place();
}

void IngameMenuRow::place() {
    text_->validate();
    text_->setY(std::floor((70 - text_->height()) / 2));
}

void IngameMenuRow::updateText(const std::string& text) {
    text_->setText(text);
    place();
}
