/*
 * Builds a touch-transparent notice box around a translated label and sizes it once, at
 * construction, so a text changed later would not resize it.
 */
#include "ui/hud/WaitingOppMsg.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

WaitingOppMsg::WaitingOppMsg() {
    setTouchable(false);
    // "cups_bg" stretched through its 2 x 2 cell at half its width less 1, 5 down.
    bg_ = UIImages::rowPlate("cups_bg", 10, 10);
    bg_->setTouchable(false);
    addChild(bg_);
    const std::string text =
        App::hasInstance() && App::_I_().languages ? App::_I_().languages->STRINGS().waitingForOpponentDevice : "";
    label_ = MyLabel::create(text);
    label_->style(UITheme::TEXT_FORMAT_15);
    label_->setTouchable(false);
    // Validated before it is measured, because the box takes its width and height from the label.
    label_->validate();
    label_->setPosition(5, 15);
    addChild(label_);
    boxW_ = label_->width() + 10;
    boxH_ = label_->height() + 30;
    bg_->setSize(boxW_, boxH_);
}
