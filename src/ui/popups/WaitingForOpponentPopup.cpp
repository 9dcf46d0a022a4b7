/*
 * Sizes a plate around a single message, leaving 30 units on every side.
 */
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
    // No title: the message alone, centred on the plate.
    title_->setVisible(false);
    // A message 400 wide gives a plate of 460. The y of 30 is set after placeTexts(), so that it
    // is the one that stands.
    const float w = 60 + message_->width();
    placeTexts(w);
    message_->setY(30);
    setSize(w, 60 + message_->height());
}
