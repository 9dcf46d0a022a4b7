#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ImageButton.h"

// The image button with the click sound that nearly every view uses. The
// sound comes before the handlers users add to "triggered".
class MyTextureButton : public platform::ImageButton {
public:
    MyTextureButton(platform::TexturePtr up, const std::string& text = {}, platform::TexturePtr down = nullptr,
                    platform::TexturePtr over = nullptr, platform::TexturePtr disabled = nullptr);
    static std::shared_ptr<MyTextureButton> create(platform::TexturePtr up, const std::string& text = {},
                                                   platform::TexturePtr down = nullptr,
                                                   platform::TexturePtr over = nullptr,
                                                   platform::TexturePtr disabled = nullptr) {
        return std::make_shared<MyTextureButton>(std::move(up), text, std::move(down), std::move(over),
                                                 std::move(disabled));
    }
    // A button from the texture names of the asset manager.
    static std::shared_ptr<MyTextureButton> fromName(const std::string& up, const std::string& text = {});
    void clickSoundReference(std::function<void()> sound) { sound_ = std::move(sound); }
    void dispose() override;

private:
    std::function<void()> sound_;
    platform::ListenerHandle soundListener_ = 0;
};
using MyTextureButtonPtr = std::shared_ptr<MyTextureButton>;
