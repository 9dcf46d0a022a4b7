#pragma once
#include <memory>
#include <string>

#include "ui/component/MyTextureButton.h"

// A main-menu tile: always as large as its up texture, pressed or not, so
// the menu's layout never moves under a finger.
class MainMenuButton : public MyTextureButton {
public:
    using MyTextureButton::MyTextureButton;
    static std::shared_ptr<MainMenuButton> create(platform::TexturePtr up, const std::string& text = {}) {
        return std::make_shared<MainMenuButton>(std::move(up), text);
    }
    float width() override { return upTexture() ? upTexture()->width() : MyTextureButton::width(); }
    float height() override { return upTexture() ? upTexture()->height() : MyTextureButton::height(); }
};
