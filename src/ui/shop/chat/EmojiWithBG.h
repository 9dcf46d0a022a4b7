#pragma once
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/chat/Emoji.h"
#include "ui/component/MyLabel.h"

class EmojiConfig;

// One cell of a chat pack's emoji grid: the animated emoji on its "emoji-bg"
// frame, 2 units in from the frame's corners. The emoji is on the frame
// clock from construction until the cell is disposed (or destroyed).
//
// A pack that mixes phrases with its emojis is drawn as a grid too; such a
// phrase gets a cell of the same size with its words written on the frame,
// so every chat the pack sells is shown.
class EmojiWithBG : public platform::Container {
public:
    static constexpr float INSET = 2;
    explicit EmojiWithBG(std::shared_ptr<const EmojiConfig> config,
                         platform::FrameClock& clock = platform::FrameClock::main());
    // The phrase cell.
    EmojiWithBG(const std::string& phrase, platform::FrameClock& clock = platform::FrameClock::main());
    ~EmojiWithBG() override;
    static std::shared_ptr<EmojiWithBG> create(std::shared_ptr<const EmojiConfig> config,
                                               platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<EmojiWithBG>(std::move(config), clock);
    }
    static std::shared_ptr<EmojiWithBG> createPhrase(const std::string& phrase,
                                                     platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<EmojiWithBG>(phrase, clock);
    }

    void dispose() override;
    float width() override;
    float height() override;

    // The emoji (null in a phrase cell) and the phrase (null in an emoji cell).
    const EmojiPtr& emoji() const { return emoji_; }
    const MyLabelPtr& phrase() const { return phrase_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    bool onClock() const { return handle_ != 0 && clock_.contains(handle_); }

private:
    void buildFrame();
    void leaveClock();

    platform::FrameClock& clock_;
    std::shared_ptr<platform::Image> bg_;
    EmojiPtr emoji_;
    MyLabelPtr phrase_;
    platform::ClockHandle handle_ = 0;
};
using EmojiWithBGPtr = std::shared_ptr<EmojiWithBG>;
