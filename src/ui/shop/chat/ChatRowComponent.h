#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// One phrase of a chat pack's card, 240 x 37: the words centred on the
// "chat-row-bg" plate.
class ChatRowComponent : public platform::Container {
public:
    static constexpr float WIDTH = 240, HEIGHT = 37;
    ChatRowComponent();
    static std::shared_ptr<ChatRowComponent> create() { return std::make_shared<ChatRowComponent>(); }

    void updateData(const std::string& text);
    float width() override { return WIDTH * scaleX(); }
    float height() override { return HEIGHT * scaleY(); }

    const MyLabelPtr& label() const { return text_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }

private:
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr text_;
};
using ChatRowComponentPtr = std::shared_ptr<ChatRowComponent>;

// Puts a one-line label centred in the box [left, left + width] of its parent,
// drawn smaller when its text is wider than the box allows; returns the scale.
float centreLabelIn(MyLabel& label, float left, float width);
