#pragma once
#include <memory>
#include <string>
#include "platform/controls/Button.h"
#include "platform/display/Texture.h"

namespace platform {

// A button drawn from a texture per state (up required; down, hover and
// disabled optional) with an optional text. Without a down texture the
// pressed button shrinks a little. Its size is the up texture's.
class ImageButton : public Button {
public:
    ImageButton(TexturePtr up, const std::string& text = {}, TexturePtr down = nullptr, TexturePtr hover = nullptr,
                TexturePtr disabled = nullptr);
    static std::shared_ptr<ImageButton> create(TexturePtr up, const std::string& text = {}, TexturePtr down = nullptr,
                                               TexturePtr hover = nullptr, TexturePtr disabled = nullptr) {
        return std::make_shared<ImageButton>(std::move(up), text, std::move(down), std::move(hover),
                                             std::move(disabled));
    }
    std::string kind() const override { return "ImageButton"; }
    void setTexture(ButtonState state, TexturePtr texture);
    const TexturePtr& upTexture() const { return up_; }

private:
    TexturePtr up_;
};

} // namespace platform
