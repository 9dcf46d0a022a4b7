/*
 * Fills a friend's row from the list's data and passes selection changes on to the highlight of
 * its layout.
 */
#include "ui/chat/ChatListItemRenderer.h"

#include "engine/friends/FriendsManager.h"

ChatListItemRenderer::ChatListItemRenderer() {
    setName("ChatListItemRenderer");
    layout_ = ChatUserLayout::create();
    addChild(layout_);
    setSize(ChatUserLayout::WIDTH, ChatUserLayout::HEIGHT);
}

void ChatListItemRenderer::commitData() {
    // The pointer form of any_cast gives null for empty or foreign data instead of throwing; the
    // row then stays as it was.
    const auto* user = std::any_cast<std::shared_ptr<PublicUserDataModel>>(&data());
    if (!user || !*user) return;
    auto manager = FriendsManager::instance();
    layout_->updateData(**user, manager && manager->hasUnreadedConversationWithUser((*user)->id));
    layout_->setSelected(isSelected());
}

void ChatListItemRenderer::selectionChanged() { layout_->setSelected(isSelected()); }
