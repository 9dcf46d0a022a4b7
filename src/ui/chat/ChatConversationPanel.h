#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/model/ConversationRowDataModel.h"
#include "engine/display/CustomTextInput.h"
#include "platform/controls/List.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/chat/ChatRoomJoiner.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/RechargeCostComponent.h"

// The conversation with one friend inside the chat popup, 439 x 623: the
// friend's presence and name, the challenge button with the cost of a
// friendly match, the unfriend button, the lines newest at the bottom, and
// the input with its send button. It joins the chat room of the two friends;
// a line shows when the room sends it back. The lines live in the friends
// service, so a conversation opened again shows its earlier lines.
class ChatConversationPanel : public platform::Container {
public:
    static constexpr float WIDTH = 439, HEIGHT = 623;
    static constexpr float LIST_W = WIDTH - 24, LIST_H = 410, INPUT_BG_W = 333, INPUT_BG_H = 70, INPUT_W = 303;
    static constexpr int MAX_CHARS = 140;
    using UnfriendCallback = std::function<void(std::int64_t friendId)>;

    ChatConversationPanel(std::int64_t userId, UnfriendCallback unfriendCallback);
    static std::shared_ptr<ChatConversationPanel> create(std::int64_t userId, UnfriendCallback unfriendCallback) {
        auto p = std::make_shared<ChatConversationPanel>(userId, std::move(unfriendCallback));
        p->start();
        return p;
    }

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    std::int64_t friendId() const { return friendId_; }
    void updateData();
    void enableUnfriendBtn();
    // Adds a history's lines, newest first; none adds nothing.
    void setHistory(const std::vector<ConversationRowDataModel>* history);
    void clearHistory();

    // The shown lines, newest first (index 0 at the bottom).
    const std::vector<ConversationRowDataModel>& shownLines() const { return shown_; }
    const std::shared_ptr<ChatRoomJoiner>& joiner() const { return joiner_; }
    const MyLabelPtr& header() const { return header_; }
    const MyTextureButtonPtr& challengeButton() const { return challenge_; }
    const MyTextureButtonPtr& unfriendButton() const { return unfriend_; }
    const MyTextureButtonPtr& sendButton() const { return send_; }
    const std::shared_ptr<CustomTextInput>& input() const { return input_; }
    const std::shared_ptr<platform::List>& list() const { return list_; }
    // Shown while the last line the player sent could not go out.
    const MyLabelPtr& notSentLabel() const { return notSent_; }
    bool isDisposed() const { return isDisposed_; }

    // A line from the room (text, writer's name, own-line flag).
    void recieveChatMsg(const std::string& text, const std::string& writer, bool isMine);
    // The send button's action.
    void send();

    void dispose() override;

private:
    void start();
    void build();
    void layout();
    void placeHeader();
    void reloadLines();
    void updateSendBtn();
    void onChatRecieved(std::int64_t writerId);
    void showLines();

    std::int64_t friendId_;
    UnfriendCallback unfriendCallback_;
    std::shared_ptr<ChatRoomJoiner> joiner_;
    bool isDisposed_ = false;
    std::vector<ConversationRowDataModel> shown_;

    MyLabelPtr header_, notSent_;
    MyTextureButtonPtr challenge_, unfriend_, send_;
    std::shared_ptr<RechargeCostComponent> cost_;
    std::shared_ptr<platform::Image> linesBg_, inputBg_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<CustomTextInput> input_;
    platform::ListenerHandle chatListener_ = 0;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
using ChatConversationPanelPtr = std::shared_ptr<ChatConversationPanel>;
