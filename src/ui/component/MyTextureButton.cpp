/*
 * Makes an image button, directly or from a texture name, whose own TRIGGERED listener plays a
 * click sound until dispose removes it.
 */
#include "ui/component/MyTextureButton.h"

#include "ui/IClickSound.h"
#include "ui/component/UIImages.h"

MyTextureButton::MyTextureButton(platform::TexturePtr up, const std::string& text, platform::TexturePtr down,
                                 platform::TexturePtr over, platform::TexturePtr disabled)
    : platform::ImageButton(std::move(up), text, std::move(down), std::move(over), std::move(disabled)),
      sound_(&playButtonClick) {
    // The lambda reads sound_ at each click, so a sound set later applies without registering
    // again, and an empty function silences the button.
    soundListener_ = addEventListener(TRIGGERED, [this](platform::Event&) {
        if (sound_) sound_();
    });
}

std::shared_ptr<MyTextureButton> MyTextureButton::fromName(const std::string& up, const std::string& text) {
    return create(UIImages::texture(up), text);
}

void MyTextureButton::dispose() {
    removeEventListener(soundListener_);
    soundListener_ = 0;
    platform::ImageButton::dispose();
}
