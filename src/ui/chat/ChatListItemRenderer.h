#pragma once
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/chat/ChatUserLayout.h"

// A row of the chat popup's friends list: one ChatUserLayout filled from the
// friend's record (a shared pointer) and the friends service's unread state
// at every redraw; tapping it selects it.
class ChatListItemRenderer : public platform::ListItemRenderer {
public:
    ChatListItemRenderer();
    static std::shared_ptr<ChatListItemRenderer> create() { return std::make_shared<ChatListItemRenderer>(); }
    const std::shared_ptr<ChatUserLayout>& layout() const { return layout_; }

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    std::shared_ptr<ChatUserLayout> layout_;
};
