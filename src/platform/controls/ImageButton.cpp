/*
 * Turns each state's texture into an image skin for the base button, passing a null skin where
 * there is no texture.
 */
#include "platform/controls/ImageButton.h"

#include "platform/display/Image.h"

namespace platform {

ImageButton::ImageButton(TexturePtr up, const std::string& text, TexturePtr down, TexturePtr hover,
                         TexturePtr disabled) {
    setTexture(ButtonState::Up, std::move(up));
    setTexture(ButtonState::Down, std::move(down));
    setTexture(ButtonState::Hover, std::move(hover));
    setTexture(ButtonState::Disabled, std::move(disabled));
    setLabel(text);
}

void ImageButton::setTexture(ButtonState state, TexturePtr texture) {
    if (state == ButtonState::Up) up_ = texture;
    // Without a down texture the pressed content shrinks to 0.9. This test has to come before
    // `texture` is moved from below.
    if (state == ButtonState::Down) setScaleWhenDown(texture ? 1.0f : 0.9f);
    setSkin(state, texture ? Image::create(std::move(texture)) : nullptr);
}

} // namespace platform
