#pragma once
#include <memory>
#include <vector>

#include "platform/anim/IAnimatable.h"
#include "platform/display/Image.h"

class EmojiConfig;

// The animated emoji picture: a 100 x 100 square that shows the emoji's
// frames in order, each at least its duration. Its owner adds it to the
// per-frame clock and removes it before disposing it. It animates only while
// it is part of the stage's tree (hidden or not) and has two pictures or more.
class Emoji : public platform::Image, public platform::IAnimatable {
public:
    static constexpr float SIZE = 100;
    Emoji();
    static std::shared_ptr<Emoji> create() { return std::make_shared<Emoji>(); }

    void updateData(std::shared_ptr<const EmojiConfig> config);
    void advanceTime(double seconds) override;

    const std::shared_ptr<const EmojiConfig>& config() const { return config_; }
    const std::vector<platform::TexturePtr>& textures() const { return textures_; }
    int currentFrame() const { return frame_; }

private:
    void showFrame();
    std::shared_ptr<const EmojiConfig> config_;
    std::vector<platform::TexturePtr> textures_;
    int frame_ = 0;
    double counted_ = 0;
    // A frame that names a picture the emoji does not have is reported once.
    bool reportedBadIndex_ = false;
};
using EmojiPtr = std::shared_ptr<Emoji>;
