#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The match HUD's notice log: short texts at the bottom of the screen, each
// shown for 5 seconds, stacked oldest first with an empty line between two.
// It ages its notices on the frame clock it is given from its construction
// until it is disposed. A touch that ends on it hides the box; the notices
// stay listed, so the next change shows every one still alive.
class MessageLog : public platform::Container {
public:
    static constexpr double LIFE_SECONDS = 5;
    static constexpr float DESIGN_WIDTH = 275;
    struct Message {
        std::string text;
        double timeLeft = LIFE_SECONDS;
    };

    explicit MessageLog(platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<MessageLog> create(platform::FrameClock& clock = platform::FrameClock::main()) {
        auto log = std::make_shared<MessageLog>(clock);
        log->start();
        return log;
    }

    void add(const std::string& msg);
    void hide();
    void advanceTime(double time);
    void dispose() override;

    float width() override { return DESIGN_WIDTH * scaleX(); }
    float height() override;

    const std::vector<Message>& msgList() const { return msgList_; }
    const MyLabelPtr& tf() const { return tf_; }
    const std::shared_ptr<platform::Image>& bg() const { return bg_; }
    // The bottom edge of the box in the log's own units.
    static constexpr float BOX_BOTTOM = 18;

private:
    void start();
    void rebuild();

    platform::FrameClock& clock_;
    platform::ClockHandle handle_ = 0;
    std::vector<Message> msgList_;
    MyLabelPtr tf_;
    std::shared_ptr<platform::Image> bg_;
};
using MessageLogPtr = std::shared_ptr<MessageLog>;

// The box that tells the player the match waits on the other side.
class WaitingOppMsg : public platform::Container {
public:
    WaitingOppMsg();
    static std::shared_ptr<WaitingOppMsg> create() { return std::make_shared<WaitingOppMsg>(); }
    float width() override { return boxW_ * scaleX(); }
    float height() override { return boxH_ * scaleY(); }
    // The box's size before any scale.
    float designWidth() const { return boxW_; }
    float designHeight() const { return boxH_; }
    const MyLabelPtr& label() const { return label_; }

private:
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr label_;
    float boxW_ = 0, boxH_ = 0;
};
using WaitingOppMsgPtr = std::shared_ptr<WaitingOppMsg>;
