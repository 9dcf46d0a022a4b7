/*
 * Puts a red dot on the chat button while FriendsManager reports unread chat. The constructor sets
 * the first state and follow() keeps it current through two app events, until dispose() removes
 * the listeners.
 */
#include "ui/chat/ChatButton.h"

#include "App.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "ui/component/UIImages.h"

namespace {
bool anyUnreadChat() {
    auto manager = FriendsManager::instance();
    return manager && manager->isChatRecieved();
}
}

ChatButton::ChatButton() : MyTextureButton(UIImages::texture("chat-btn")) {
    setName("chat-btn");
    dot_ = UIImages::image("message-notif");
    dot_->setName("message-notif");
    dot_->setTint(0xFF0000);
    dot_->setTouchable(false);
    // A badge on the button's face.
    dot_->setLayoutRole(platform::LayoutRole::Over);
    // Without an up texture the width counts as 0; otherwise the dot ends flush with the texture's
    // right edge.
    const float upWidth = upTexture() ? upTexture()->width() : 0;
    dot_->setPosition(upWidth - dot_->width(), 4);
    overlay()->addChild(dot_);
    dot_->setVisible(anyUnreadChat());
    follow();
}

void ChatButton::follow() {
    if (!App::hasInstance() || !App::_I_().events) return;
    auto& events = *App::_I_().events;
    // The listeners hold only the dot, and weakly, so they neither keep it alive nor refer to the
    // button.
    std::weak_ptr<platform::Image> dot = dot_;
    recieved_ = events.addEventListener(FriendshipEventTypes::CHAT_REQUEST_RECIEVED, [dot](platform::Event&) {
        if (auto d = dot.lock()) d->setVisible(true);
    });
    processed_ = events.addEventListener(FriendshipEventTypes::CHAT_REQUEST_PROCESSED, [dot](platform::Event&) {
        // Asks the manager again instead of just hiding the dot, since other chats may still be
        // unread.
        if (auto d = dot.lock()) d->setVisible(anyUnreadChat());
    });
}

void ChatButton::stopFollowing() {
    if (App::hasInstance() && App::_I_().events) {
        if (recieved_) App::_I_().events->removeEventListener(recieved_);
        if (processed_) App::_I_().events->removeEventListener(processed_);
    }
    // Zeroed handles make a second call do nothing.
    recieved_ = processed_ = 0;
}

void ChatButton::dispose() {
    stopFollowing();
    MyTextureButton::dispose();
}
