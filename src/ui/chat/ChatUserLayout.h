#pragma once
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// A friend's row in the chat popup, 420 x 78: the avatar on the near side
// with the presence dot, the name (green while a chat from the friend waits
// unread) and the selection highlight.
class ChatUserLayout : public platform::Container {
public:
    static constexpr float WIDTH = 420, HEIGHT = 78, NAME_W = 336;

    ChatUserLayout();
    static std::shared_ptr<ChatUserLayout> create() { return std::make_shared<ChatUserLayout>(); }

    void updateData(const PublicUserDataModel& user, bool unread);
    void setSelected(bool selected);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const std::shared_ptr<platform::Image>& presenceDot() const { return dot_; }
    const std::shared_ptr<platform::Image>& highlight() const { return highlight_; }

private:
    std::shared_ptr<platform::Image> highlight_, avatar_, dot_;
    MyLabelPtr name_;
    std::uint32_t avatarShown_ = 0;
};
