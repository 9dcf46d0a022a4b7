/*
 * Declares a popup whose state hangs on one friend id: the id picks the row to select, and a
 * selected row sets the id and opens that friend's panel. The list shows `rows_`, which is either
 * the whole `snapshot_` or the part of it that matches `searchKeyword_`. App listeners and the
 * search hooks reach the popup only while `life_` exists.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/PublicUserDataModel.h"
#include "platform/controls/List.h"
#include "platform/display/Image.h"
#include "ui/chat/ChatConversationPanel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/friends/Search.h"
#include "ui/popups/BasePopup.h"

// The one place where the player chats with friends, 896 x 656: on the near
// side a search field over the list of current friends, on the far side the
// conversation with the friend selected in it. Any screen change closes it.
class ChatPopup : public BasePopup {
public:
    static constexpr float WIDTH = 896, HEIGHT = 656;
    using User = std::shared_ptr<PublicUserDataModel>;

    explicit ChatPopup(std::int64_t conversationWithUserId = -1);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    std::int64_t conversationWithUserId() const { return conversationWithUserId_; }
    const std::optional<std::string>& searchKeyword() const { return searchKeyword_; }
    const ChatConversationPanelPtr& conversation() const { return conversation_; }
    const std::shared_ptr<platform::List>& friendsList() const { return list_; }
    const std::vector<User>& rows() const { return rows_; }
    const SearchPtr& search() const { return search_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

    // The search field's hooks.
    void onSearch();
    void onClearSearch();

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    void listen();
    void getData();
    void filltersearch(bool keepScroll);
    void setRows(std::vector<User> rows, bool keepScroll);
    void onSelected();
    void openConversation();
    void closeConversation();
    void onFriendsUpdated();
    void onOnlinersUpdated();
    void unFriend(std::int64_t friendId);

    // Updated by each valid selection; it outlives a list refresh, so the same friend can be
    // selected again.
    std::int64_t conversationWithUserId_;
    // The friends as last read from the friends service, unfiltered.
    std::vector<User> snapshot_;
    // Must keep the list's order and length, because selectedIndex() is used as an index into it.
    std::vector<User> rows_;
    // Unset means no search is active; an empty search text never sets it.
    std::optional<std::string> searchKeyword_;
    // Turns false at the first search with text and stays false.
    bool isFirstSearch_ = true;
    ChatConversationPanelPtr conversation_;

    std::shared_ptr<platform::Image> bg_;
    SearchPtr search_;
    std::shared_ptr<platform::List> list_;
    MyTextureButtonPtr close_;
    std::vector<platform::ListenerHandle> appListeners_;
    bool disposed_ = false;
    // Held only here, so it also expires when the popup is destroyed without dispose().
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
