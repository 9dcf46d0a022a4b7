#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"

// The chat button of the top bars, with a red dot while a chat from a friend
// waits unread. Its owner opens the chat popup when it is pressed.
class ChatButton : public MyTextureButton {
public:
    ChatButton();
    static std::shared_ptr<ChatButton> create() { return std::make_shared<ChatButton>(); }

    const std::shared_ptr<platform::Image>& dot() const { return dot_; }
    void dispose() override;

private:
    void follow();
    void stopFollowing();

    std::shared_ptr<platform::Image> dot_;
    platform::ListenerHandle recieved_ = 0, processed_ = 0;
};
using ChatButtonPtr = std::shared_ptr<ChatButton>;
