#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/chat/Emoji.h"
#include "ui/component/MyLabel.h"

struct ChatDataModel;

// The bubble the match HUD shows beside a player who sent a quick-chat
// phrase: a short text or an animated emoji on the "chat-holder" plate. It
// pops in at each message and shrinks away 4 s after the last one, then runs
// its removal callback. Its owner advances it once a frame; it raises
// "resize" when its content's width changed and it laid itself out again.
class ChatBubble : public platform::Container {
public:
    static constexpr const char* RESIZE = "resize";
    static constexpr double HIDE_DELAY = 4;

    // The text or emoji inside the bubble.
    class Content : public platform::Container {
    public:
        explicit Content(platform::FrameClock& clock);
        ~Content() override;
        float width() override;
        float height() override;
        void show(const ChatDataModel& chat);
        void dispose() override;
        const MyLabelPtr& label() const { return label_; }
        const EmojiPtr& emoji() const { return emoji_; }
        bool textMode() const { return textMode_; }

    private:
        platform::FrameClock& clock_;
        MyLabelPtr label_;
        EmojiPtr emoji_;
        platform::ClockHandle emojiHandle_ = 0;
        bool textMode_ = false;
    };

    ChatBubble(bool isInvert, std::function<void()> onRemoved,
               platform::FrameClock& clock = platform::FrameClock::main());
    ~ChatBubble() override;
    static std::shared_ptr<ChatBubble> create(bool isInvert, std::function<void()> onRemoved,
                                              platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<ChatBubble>(isInvert, std::move(onRemoved), clock);
    }

    void setDrawScale(double scale) { drawScale_ = scale; }
    void setBGRotation(double rotation);
    void update(const ChatDataModel& chat);
    void startRemoving();
    void advanceTime(double seconds);
    void dispose() override;

    bool isEmoji() const { return isEmoji_; }
    bool isInvert() const { return isInvert_; }
    float width() override;
    float height() override;
    // The size before the bubble's own scale.
    float designWidth();
    float designHeight();
    const std::shared_ptr<Content>& content() const { return content_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    bool hidePending() const { return hideHandle_ != 0; }
    bool animating() const { return scaleHandle_ != 0; }

private:
    bool rotated() const;
    void layout();
    void cancelAnimations();

    platform::FrameClock& clock_;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<Content> content_;
    bool isInvert_;
    std::function<void()> onRemoved_;
    std::optional<double> drawScale_;
    double bgRotation_ = 0;
    platform::ClockHandle hideHandle_ = 0, scaleHandle_ = 0;
    std::optional<float> lastWidth_;
    bool isEmoji_ = false;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
using ChatBubblePtr = std::shared_ptr<ChatBubble>;
