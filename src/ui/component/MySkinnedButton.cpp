/*
 * Plays a replaceable click sound on each TRIGGERED event through a listener held from
 * construction until dispose.
 */
#include "ui/component/MySkinnedButton.h"

#include "ui/IClickSound.h"

MySkinnedButton::MySkinnedButton() : sound_(&playButtonClick) {
    soundListener_ = addEventListener(TRIGGERED, [this](platform::Event&) {
        if (sound_) sound_();
    });
}

void MySkinnedButton::dispose() {
    removeEventListener(soundListener_);
    soundListener_ = 0;
    platform::Button::dispose();
}
