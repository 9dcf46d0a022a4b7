/*
 * Builds the notice from a single centred label that takes no touches.
 */
#include "ui/friends/WaitingForOpponentPopup.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

WaitingForOpponentPopup::WaitingForOpponentPopup() {
    setName("WaitingForOpponentPopup");
    listenForBackPress = false;
    // Without an App instance there is no language table to ask, so the fixed English text lets
    // the popup be built anyway.
    label_ = MyLabel::create(App::hasInstance() ? App::_I_().languages->STRINGS().waitingForOpponentDevice
                                                : std::string("Waiting for opponent's device"));
    label_->setName("waitingForOpponentDevice");
    label_->style(UITheme::TEXT_FORMAT_DEFAULT);
    label_->textHorizontalAlign("center");
    label_->setTouchable(false);
    addChild(label_);
    label_->validate();
}
