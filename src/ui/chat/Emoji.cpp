/*
 * Steps a picture through the frames listed in an emoji's config. updateData() loads the textures
 * and restarts at frame 0; advanceTime() adds up clock time and moves frame_ on; both use
 * showFrame() to map the frame to a texture. After updateData() textures_ has at least one entry,
 * the fallback if nothing else was found.
 */
#include "ui/chat/Emoji.h"

#include <cmath>
#include <string>

#include "App.h"
#include "Log.h"
#include "data/model/emoji/EmojiConfig.h"
#include "ui/component/UIImages.h"

Emoji::Emoji() : platform::Image(nullptr) { setSize(SIZE, SIZE); }

void Emoji::updateData(std::shared_ptr<const EmojiConfig> config) {
    config_ = std::move(config);
    textures_.clear();
    frame_ = 0;
    reportedBadIndex_ = false;
    // The closing dash keeps the name prefix of id 1 apart from that of id 12.
    if (config_ && App::hasInstance() && App::_I_().assets)
        textures_ = App::_I_().assets->getTextures("emoji-" + std::to_string(config_->id) + "-");
    if (textures_.empty()) textures_.push_back(UIImages::texture("NoTextureTexture"));
    showFrame();
}

void Emoji::showFrame() {
    int index = 0;
    if (config_ && !config_->emojiFrames.empty())
        index = config_->emojiFrames[static_cast<std::size_t>(frame_) % config_->emojiFrames.size()].txtrIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= textures_.size()) {
        // Keep the picture shown rather than reading past the emoji's pictures.
        if (!reportedBadIndex_) {
            reportedBadIndex_ = true;
            Log::ee("Emoji $$: frame picture $$ is not among its $$ pictures", config_ ? config_->id : -1, index,
                    static_cast<int>(textures_.size()));
        }
        return;
    }
    setTexture(textures_[static_cast<std::size_t>(index)]);
}

void Emoji::advanceTime(double seconds) {
    if (textures_.size() < 2 || !config_ || config_->emojiFrames.empty() || !stage()) return;
    counted_ += seconds;
    const double duration = config_->emojiFrames[static_cast<std::size_t>(frame_)].duration;
    // Keeps zero, negative and NaN durations out of the division; such a frame stays shown.
    if (!(duration > 0)) return;
    // With duration 0.1 and 0.25 counted, n is 2: of three frames, frame 2 moves to (2 + 2) % 3 =
    // 1. The 0.05 left over is dropped, so the new frame counts from zero.
    const auto n = static_cast<long long>(std::trunc(counted_ / duration));
    if (n <= 0) return;
    counted_ = 0;
    const auto count = static_cast<long long>(config_->emojiFrames.size());
    frame_ = static_cast<int>((frame_ + n) % count);
    showFrame();
}
