#include "ui/popups/WaitingForOpponentPopup.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

WaitingForOpponentPopup::WaitingForOpponentPopup()
    : MessagePopup(App::_I_().languages->STRINGS().waitingForOpponentDevice, {}, 0, UITheme::TEXT_FORMAT_25, {}) {
    setName("WaitingForOpponentPopup");
    listenForBackPress = false;
    updateOrientation();
}

void WaitingForOpponentPopup::updateOrientation() {
    const float w = 40 + textsWidth();
    placeTexts(w);
    setSize(w, 60 + title_->height() + message_->height());
}
