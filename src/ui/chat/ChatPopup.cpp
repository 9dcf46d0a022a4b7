/*
 * Keeps the friends list and the open conversation in step. Current friends are copied from the
 * friends service into `snapshot_`, filltersearch() narrows that copy, and setRows() puts the
 * result into both `rows_` and the list. A selection runs onSelected(), which stores the friend's
 * id and has openConversation() swap the panel. App events bring later changes in until dispose()
 * unsubscribes.
 */
#include "ui/chat/ChatPopup.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "data/user/FriendshipEventTypes.h"
#include "engine/friends/FriendsManager.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/chat/ChatListItemRenderer.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"

namespace {
constexpr float MARGIN = 16, SEARCH_W = 418, LIST_W = 420, LIST_H = 548, ROW_GAP = 5;
}

ChatPopup::ChatPopup(std::int64_t conversationWithUserId) : conversationWithUserId_(conversationWithUserId) {
    setName("ChatPopup");
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setName("popup_bg");
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    std::weak_ptr<bool> life = life_;
    search_ = Search::create(
        [this, life] {
            if (!life.expired()) onSearch();
        },
        [this, life] {
            if (!life.expired()) onClearSearch();
        },
        App::_I_().languages->STRINGS().searchFriend, std::string("A-Za-z0-9"));
    search_->setWidth(SEARCH_W);
    addChild(search_);
    list_ = std::make_shared<platform::List>();
    list_->setName("friends");
    list_->setSize(LIST_W, LIST_H);
    list_->setGap(ROW_GAP);
    list_->setItemSize(ChatUserLayout::WIDTH, ChatUserLayout::HEIGHT);
    list_->setItemRendererFactory([] { return ChatListItemRenderer::create(); });
    // Attached before getData() picks a row, so a change event from that first pick reaches
    // onSelected().
    list_->addEventListener("change", [this](platform::Event&) { onSelected(); });
    addChild(list_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, bg_);
    updateOrientation();
    getData();
    listen();
}

void ChatPopup::listen() {
    if (!App::_I_().events) return;
    auto& events = *App::_I_().events;
    std::weak_ptr<bool> life = life_;
    appListeners_.push_back(events.addEventListener(FriendshipEventTypes::FRIENDS_UPDATED, [this, life](platform::Event&) {
        if (!life.expired()) onFriendsUpdated();
    }));
    appListeners_.push_back(events.addEventListener(FriendshipEventTypes::ONLINE_UPDATED, [this, life](platform::Event&) {
        if (!life.expired()) onOnlinersUpdated();
    }));
    appListeners_.push_back(events.addEventListener(App::SCREEN_CHANGED, [this, life](platform::Event&) {
        if (!life.expired()) remove();
    }));
}

// Also called by openConversation(), since a new panel has no position yet. Left to right the list
// spans 16 to 436 and the conversation starts at 896 - 16 - 439 = 441; right to left the
// conversation starts at 16 and the list at 460.
void ChatPopup::updateOrientation() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    auto place = [&](float fromNear, float w) { return std::floor(rtl ? WIDTH - fromNear - w : fromNear); };
    search_->setPosition(place(MARGIN, SEARCH_W), MARGIN);
    list_->setPosition(place(MARGIN, LIST_W), MARGIN + Search::HEIGHT + 10);
    if (conversation_)
        conversation_->setPosition(place(WIDTH - MARGIN - ChatConversationPanel::WIDTH, ChatConversationPanel::WIDTH),
                                   std::floor((HEIGHT - ChatConversationPanel::HEIGHT) / 2));
    close_->validate();
    const float cw = close_->width(), ch = close_->height();
    // Its centre a quarter of its size inside the far top corner.
    const float cx = rtl ? cw / 4 : WIDTH - cw / 4;
    // A button 60 x 60 has its centre at x 881, so it spans 851 to 911, 15 past the plate, and its
    // top is at 15 - 30 = -15.
    close_->setPosition(std::floor(cx - cw / 2), std::floor(ch / 4 - ch / 2));
}

// `rows_` is replaced before the list's items, so a handler run by setItems() already looks up
// indexes in the new rows. The old scroll position is read first; validate() then brings the
// maximum up to date before the clamp: 300 becomes 120 when the shorter list scrolls only to 120.
void ChatPopup::setRows(std::vector<User> rows, bool keepScroll) {
    const float scroll = list_->verticalScrollPosition();
    rows_ = std::move(rows);
    std::vector<std::any> items;
    items.reserve(rows_.size());
    for (const auto& r : rows_) items.emplace_back(r);
    list_->setItems(std::move(items));
    if (keepScroll) {
        list_->validate();
        list_->setVerticalScrollPosition(std::min(scroll, list_->maxVerticalScrollPosition()));
    }
}

// Drops any search and shows all current friends. The friend last chosen is selected again; when
// that id is not in the list, as with the default -1, index 0 stays and the first row is taken.
void ChatPopup::getData() {
    searchKeyword_.reset();
    search_->text("");
    auto manager = FriendsManager::instance();
    snapshot_ = manager ? manager->friendsList->arrayCurrent() : std::vector<User>{};
    setRows(snapshot_, true);
    if (rows_.empty()) return;
    int index = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] && static_cast<std::int64_t>(rows_[i]->id) == conversationWithUserId_) index = static_cast<int>(i);
    list_->setSelectedIndex(index);
}

// Matches a case-sensitive part of the username: "an" keeps "Dana" but not "Andy". Friends without
// a username are left out. Filtering starts from `snapshot_`, not `rows_`, so a new search is not
// limited to the previous result.
void ChatPopup::filltersearch(bool keepScroll) {
    std::vector<User> kept;
    const std::string& key = searchKeyword_ ? *searchKeyword_ : std::string();
    for (const auto& u : snapshot_)
        if (u && u->username && u->username->find(key) != std::string::npos) kept.push_back(u);
    setRows(std::move(kept), keepScroll);
}

void ChatPopup::onSearch() {
    const std::string text = search_->text();
    if (!text.empty()) {
        isFirstSearch_ = false;
        searchKeyword_ = text;
        filltersearch(false);
    }
    search_->enableBtn(true);
}

// Before the first search the full list is already shown, so there is nothing to restore.
void ChatPopup::onClearSearch() {
    if (!isFirstSearch_) getData();
}

void ChatPopup::onSelected() {
    const int index = list_->selectedIndex();
    // An index of -1, no selection, leaves the open conversation alone.
    if (index < 0 || index >= static_cast<int>(rows_.size()) || !rows_[index]) return;
    conversationWithUserId_ = rows_[index]->id;
    openConversation();
    // Redrawn rows ask the friends service for their unread state again.
    list_->refreshRenderers();
}

void ChatPopup::openConversation() {
    // getData() selects the same friend again at friend updates; returning here keeps that panel
    // with its room and half-typed text.
    if (conversation_ && conversation_->friendId() == conversationWithUserId_) return;
    closeConversation();
    std::weak_ptr<bool> life = life_;
    conversation_ = ChatConversationPanel::create(conversationWithUserId_, [this, life](std::int64_t id) {
        if (!life.expired()) unFriend(id);
    });
    addChild(conversation_);
    updateOrientation();
}

void ChatPopup::closeConversation() {
    if (!conversation_) return;
    // The local pointer keeps the panel alive through its removal, while `conversation_` is
    // already null for code that runs meanwhile.
    auto panel = std::move(conversation_);
    conversation_ = nullptr;
    panel->removeFromParent(true);
}

// An active search survives the update: the snapshot is renewed and filtered again at the same
// scroll position. With no friends left getData() returns without selecting, so the conversation
// is closed here.
void ChatPopup::onFriendsUpdated() {
    auto manager = FriendsManager::instance();
    if (!searchKeyword_) {
        getData();
    } else {
        snapshot_ = manager ? manager->friendsList->arrayCurrent() : std::vector<User>{};
        filltersearch(true);
    }
    if (conversation_ && (!manager || manager->friendsList->listCurrent->empty())) closeConversation();
}

void ChatPopup::onOnlinersUpdated() {
    list_->refreshRenderers();
    if (conversation_) conversation_->updateData();
}

void ChatPopup::unFriend(std::int64_t friendId) {
    auto manager = FriendsManager::instance();
    if (!manager) return;
    std::weak_ptr<bool> life = life_;
    // By the time the answer comes the popup may be gone or its conversation closed, hence both
    // tests.
    manager->unFriend(friendId, nullptr, [this, life] {
        if (!life.expired() && conversation_) conversation_->enableUnfriendBtn();
    });
}

void ChatPopup::finish(Callback finishedCallback) {
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

// Expires `life_` before the listeners are removed and the panel is closed. App is asked for only
// while an instance exists, as the popup may be disposed after it.
void ChatPopup::dispose() {
    if (disposed_) return;
    disposed_ = true;
    life_.reset();
    if (App::hasInstance() && App::_I_().events)
        for (auto h : appListeners_) App::_I_().events->removeEventListener(h);
    appListeners_.clear();
    closeConversation();
    BasePopup::dispose();
}
