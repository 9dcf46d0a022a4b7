#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/controls/ListItemRenderer.h"
#include "platform/display/Image.h"
#include "ui/chat/Emoji.h"

// A cell of the quick chat's emoji list: the animated emoji on its plate.
// The emoji is on the frame clock from construction until disposal.
class InGameEmojiChatItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr float EMOJI_SCALE = 0.815f;
    explicit InGameEmojiChatItemRenderer(platform::FrameClock& clock = platform::FrameClock::main());
    ~InGameEmojiChatItemRenderer() override;
    static std::shared_ptr<InGameEmojiChatItemRenderer> create(
        platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<InGameEmojiChatItemRenderer>(clock);
    }
    int id = -1;
    const EmojiPtr& emoji() const { return emoji_; }
    void dispose() override;

protected:
    void commitData() override;

private:
    void place();
    platform::FrameClock& clock_;
    std::shared_ptr<platform::Image> bg_;
    EmojiPtr emoji_;
    platform::ClockHandle handle_ = 0;
};
