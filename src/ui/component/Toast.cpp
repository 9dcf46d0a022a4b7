/*
 * Sizes a plate around a centred message and maps length codes to stay times. The text is
 * validated first because the box derives from it: a 100 x 20 text gives a 120 x 36 box.
 */
#include "ui/component/Toast.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

Toast::Toast(const std::string& msg) {
    plate_ = UIImages::rowPlate("cups_bg", 10, 10);
    addChild(plate_);
    text_ = MyLabel::create(msg);
    text_->style(UITheme::TEXT_FORMAT_18);
    text_->textHorizontalAlign("center");
    addChild(text_);
    text_->validate();
    text_->alignPivotToCenter();
    w_ = text_->width() + 20;
    h_ = text_->height() + 16;
    plate_->setWidth(w_);
    plate_->setHeight(h_);
    text_->setPosition(std::floor(w_ / 2), std::floor(h_ / 2));
}

double Toast::stayTime(int length) {
    switch (length) {
    case LENGTH_SHORT: return 2;
    case LENGTH_LONG: return 3.5;
    // LENGTH_LOOONG and unknown codes both land here.
    default: return 10;
    }
}
