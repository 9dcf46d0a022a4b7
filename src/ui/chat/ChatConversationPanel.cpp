/*
 * Runs one chat: the constructor builds and places the controls, then start() joins the room and
 * asks the friends service for unread lines. Lines reach `shown_` in two ways, one at a time from
 * the room through recieveChatMsg() and as a whole history through reloadLines(), and showLines()
 * then hands the list a fresh copy. send() passes text to the room and adds nothing to `shown_`
 * itself. Callbacks that can come late hold a weak pointer to `life_`, which dispose() resets
 * before it lets go of the listener and the room.
 */
#include "ui/chat/ChatConversationPanel.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/ButtonLook.h"
#include "ui/chat/ConversationItemRenderer.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float SIDE = 12, BUTTON_SCALE = 0.65f, LIST_GAP = 10;

const Strings& texts() { return App::_I_().languages->STRINGS(); }

// True when some byte lies above the space character: a text of spaces and tabs gives false, "a"
// gives true. Bytes are taken as unsigned so that UTF-8 letters outside ASCII (0x80 and up) count;
// as negative chars they would compare below the space.
bool hasInk(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c > ' '; });
}
}

ChatConversationPanel::ChatConversationPanel(std::int64_t userId, UnfriendCallback unfriendCallback)
    : friendId_(userId), unfriendCallback_(std::move(unfriendCallback)) {
    setName("ChatConversationPanel");
    build();
}

void ChatConversationPanel::build() {
    const auto& s = texts();
    header_ = MyLabel::create();
    header_->setName("header");
    header_->style(UITheme::TEXT_FORMAT_30);
    // As wide as its text, up to 385: a right-to-left line's first mark may
    // reach a little past its advance.
    header_->setMaxWidth(385);
    header_->setTouchable(false);
    addChild(header_);

    challenge_ = MyTextureButton::fromName("challenge-btn");
    challenge_->setName("challenge-btn");
    challenge_->setScale(BUTTON_SCALE);
    challenge_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (auto m = FriendsManager::instance()) m->challenge(friendId_);
    });
    addChild(challenge_);
    cost_ = std::make_shared<RechargeCostComponent>(s.cost, UITheme::TEXT_FORMAT_21);
    cost_->setName("cost");
    cost_->setTouchable(false);
    const auto& config = App::_I_().config;
    // Without a config the price reads 0.
    cost_->value(std::to_string(config ? config->pricePlayWithFriend : 0));
    addChild(cost_);
    unfriend_ = MyTextureButton::fromName("unfriend-btn");
    unfriend_->setName("unfriend-btn");
    unfriend_->setScale(BUTTON_SCALE);
    // Both buttons go off before the callback runs, so a second press can't repeat a pending
    // request. The popup gives unfriend back through enableUnfriendBtn(); challenge returns at the
    // next updateData() that finds the friend online.
    unfriend_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        setButtonOn(*unfriend_, false);
        setButtonOn(*challenge_, false);
        if (unfriendCallback_) unfriendCallback_(friendId_);
    });
    addChild(unfriend_);

    // 414 high: the list's 410 with 2 above and 2 below.
    linesBg_ = UIImages::plate("popup_bg", WIDTH, LIST_H + 4);
    linesBg_->setName("linesBg");
    linesBg_->setLayoutRole(platform::LayoutRole::Backdrop);
    linesBg_->setTouchable(false);
    addChild(linesBg_);
    list_ = std::make_shared<platform::List>();
    list_->setName("lines");
    list_->setSelectable(false);
    list_->setVariableItemSize(true);
    list_->setGap(LIST_GAP);
    list_->setPadding(6);
    list_->setSize(LIST_W, LIST_H);
    list_->setItemRendererFactory([] {
        auto r = ConversationItemRenderer::create();
        r->setTurned(true);
        return r;
    });
    // Turned half a turn: the first line (the newest) stands at the bottom and
    // scrolling moves towards older lines; each row turns back upright.
    list_->setPivot(LIST_W / 2, LIST_H / 2);
    list_->setRotation(static_cast<float>(M_PI));
    addChild(list_);

    inputBg_ = UIImages::plate("popup_bg", INPUT_BG_W, INPUT_BG_H);
    inputBg_->setName("inputBg");
    inputBg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(inputBg_);
    input_ = CustomTextInput::create();
    input_->setName("chatInput");
    input_->style(UITheme::TEXT_FORMAT_21);
    input_->promptStyle(UITheme::TEXT_FORMAT_28);
    input_->prompt(s.yourTextHere);
    input_->maxChars(MAX_CHARS);
    input_->isKeySensitive(true);
    input_->setWidth(INPUT_W);
    // An edit withdraws the not-sent notice, since the notice speaks of the text as it stood at
    // the failed send.
    input_->addEventListener("change", [this](platform::Event&) {
        notSent_->setVisible(false);
        updateSendBtn();
    });
    addChild(input_);
    send_ = MyTextureButton::fromName("send-btn");
    send_->setName("send-btn");
    setButtonOn(*send_, false);
    send_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { send(); });
    addChild(send_);

    notSent_ = MyLabel::create(s.chatNotSent);
    notSent_->setName("notSent");
    notSent_->style(UITheme::TEXT_FORMAT_ERROR);
    notSent_->setWidth(WIDTH);
    notSent_->setTouchable(false);
    notSent_->setVisible(false);
    addChild(notSent_);
    layout();
}

void ChatConversationPanel::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    // Turns a distance from the reading side into x. The input plate, 333 wide at distance 0, gets
    // x 0 left to right and 439 - 0 - 333 = 106 right to left.
    auto place = [&](float fromStart, float w) { return std::floor(rtl ? WIDTH - fromStart - w : fromStart); };
    // The header goes first: placeHeader() validates it, and the button row starts below the
    // resulting height.
    placeHeader();
    float y = std::ceil(header_->height()) + 2;
    challenge_->validate();
    unfriend_->validate();
    const float cw = challenge_->width(), ch = challenge_->height();
    challenge_->setPosition(place(SIDE, cw), y);
    const float uw = unfriend_->width();
    unfriend_->setPosition(place(WIDTH - SIDE - uw, uw), y);
    y += ch + 2;
    cost_->updateOrientation();
    const float costW = cost_->width();
    // Centred under the challenge button: a button 130 wide and a cost 90 wide give a distance of
    // 12 + 20 = 32.
    cost_->setPosition(place(SIDE + (cw - costW) / 2, costW), y);
    // The lower part is stacked from the bottom up: the input starts at 623 - 70 = 553, the lines'
    // plate at 553 - 22 - 414 = 117. That plate ends at 531 and the notice stands at 532.
    const float inputY = HEIGHT - INPUT_BG_H;
    const float bgH = LIST_H + 4;
    // The lines' panel ends above the not-sent notice's line.
    const float bgY = inputY - 22 - bgH;
    linesBg_->setPosition(0, bgY);
    // The pivot is the list's centre, so the position names the centre (219, 324), not the top
    // left corner.
    list_->setPosition(std::floor((WIDTH - LIST_W) / 2 + LIST_W / 2), bgY + 2 + LIST_H / 2);
    notSent_->textHorizontalAlign(std::string(d.alignment));
    notSent_->validate();
    notSent_->setPosition(0, bgY + bgH + 1);
    inputBg_->setPosition(place(0, INPUT_BG_W), inputY);
    input_->textHorizontalAlign(std::string(d.alignment));
    input_->validate();
    input_->setPosition(place((INPUT_BG_W - INPUT_W) / 2, INPUT_W), inputY + std::floor((INPUT_BG_H - input_->height()) / 2));
    send_->validate();
    const float sw = send_->width();
    send_->setPosition(place(WIDTH - sw, sw), inputY + std::floor((INPUT_BG_H - send_->height()) / 2));
}

// Needed again after each text change, because right to left the x depends on the width: a header
// 200 wide stands at 439 - 12 - 200 = 227. The width is read after validate() so that it belongs
// to the new text.
void ChatConversationPanel::placeHeader() {
    const auto& d = uiDirection();
    header_->textHorizontalAlign(std::string(d.alignment));
    header_->validate();
    const float w = header_->width();
    header_->setPosition(std::floor(d.orientation < 0 ? WIDTH - SIDE - w : SIDE), 0);
}

void ChatConversationPanel::start() {
    // The callbacks test this before they touch `this`, which may be gone by then; `isDisposed_`
    // can only be read while the panel still exists.
    std::weak_ptr<bool> life = life_;
    const auto& user = App::_I_().user;
    // 0 stands for no user data; join() checks for the same data and returns before using the id.
    const std::int64_t ownId = user && user->userData() ? user->userData()->id : 0;
    joiner_ = RoomConnector::create<ChatRoomJoiner>();
    // Set before join() so that no line from the room finds the handler missing.
    joiner_->callback_onMessage = [this, life](const std::string& text, const std::string& writer, bool mine) {
        if (!life.expired() && !isDisposed_) recieveChatMsg(text, writer, mine);
    };
    joiner_->join(ownId, friendId_);
    updateData();
    auto manager = FriendsManager::instance();
    if (!manager) return;
    // The listener is added only after the first load has come back. The `chatListener_` test
    // keeps a repeated callback from subscribing twice, and the disposed test keeps it from
    // subscribing after dispose() has already cleaned up.
    manager->updateUnreadedWithUser(friendId_, [this, life] {
        if (life.expired() || isDisposed_) return;
        reloadLines();
        if (chatListener_ || !App::_I_().events) return;
        chatListener_ = App::_I_().events->addEventListener(
            FriendshipEventTypes::CHAT_REQUEST_RECIEVED,
            [this, life](platform::Event& e) {
                if (!life.expired() && !isDisposed_) onChatRecieved(e.dataAs<std::int64_t>(-1));
            });
    });
}

// Requests from other friends are ignored. For this friend the unread lines are fetched first and
// the view is rebuilt afterwards, in the callback.
void ChatConversationPanel::onChatRecieved(std::int64_t writerId) {
    if (writerId != friendId_) return;
    auto manager = FriendsManager::instance();
    if (!manager) return;
    std::weak_ptr<bool> life = life_;
    manager->updateUnreadedWithUser(friendId_, [this, life] {
        if (!life.expired() && !isDisposed_) reloadLines();
    });
}

// Clears first because setHistory() inserts and does not replace; without that, each reload would
// show the history twice. `history` stays in scope to keep the lines alive behind the raw pointer.
void ChatConversationPanel::reloadLines() {
    shown_.clear();
    auto manager = FriendsManager::instance();
    auto history = manager ? manager->getHistoryWithUser(friendId_) : nullptr;
    setHistory(history.get());
}

// The history runs oldest first and `shown_` newest first, hence the reverse iterators: [a, b, c]
// goes in as c, b, a ahead of what is there.
void ChatConversationPanel::setHistory(const std::vector<ConversationRowDataModel>* history) {
    if (history) shown_.insert(shown_.begin(), history->rbegin(), history->rend());
    showLines();
}

void ChatConversationPanel::clearHistory() {
    shown_.clear();
    showLines();
}

void ChatConversationPanel::showLines() {
    std::vector<std::any> items;
    items.reserve(shown_.size());
    for (const auto& line : shown_) items.emplace_back(line);
    list_->setItems(std::move(items));
}

// The line is stored in the friends service as well as shown, because a later reloadLines()
// rebuilds `shown_` from that service alone.
void ChatConversationPanel::recieveChatMsg(const std::string& text, const std::string& writer, bool isMine) {
    ConversationRowDataModel line{writer, text, isMine};
    if (auto manager = FriendsManager::instance()) manager->addHistoryWithUser(friendId_, line, true);
    shown_.insert(shown_.begin(), line);
    showLines();
}

void ChatConversationPanel::updateSendBtn() { setButtonOn(*send_, hasInk(input_->text())); }

// Without a record of the friend the header is blank and challenge is off. The header is placed
// again last, as its text has just changed.
void ChatConversationPanel::updateData() {
    auto manager = FriendsManager::instance();
    auto user = manager ? manager->getUserDataById(friendId_) : nullptr;
    if (user) {
        const auto& s = texts();
        header_->setText((user->online ? s.isOnline : s.isOffline) + " " + user->username.value_or(std::string()));
        setButtonOn(*challenge_, user->online);
        updateSendBtn();
    } else {
        header_->setText("");
        setButtonOn(*challenge_, false);
    }
    placeHeader();
}

void ChatConversationPanel::enableUnfriendBtn() { setButtonOn(*unfriend_, true); }

// Text without a visible character is dropped silently; other text goes out as typed, outer spaces
// included. The input is cleared only after sendLine() reports success.
void ChatConversationPanel::send() {
    const std::string text = input_->text();
    if (!hasInk(text)) return;
    // A line typed while the room is out of reach stays in the input, marked
    // as not sent, so the player can send it again once the room is back.
    if (!joiner_ || !joiner_->sendLine(text)) {
        Log::d("chat: the line was not sent, no room connection");
        notSent_->setVisible(true);
        updateSendBtn();
        return;
    }
    notSent_->setVisible(false);
    input_->text(std::string());
    setButtonOn(*send_, false);
}

// Runs once. `life_` goes first, so callbacks still under way turn into no-ops, and the room's
// handler is cleared before the joiner is disposed so that closing can't deliver a line.
void ChatConversationPanel::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    life_.reset();
    if (chatListener_ && App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(chatListener_);
    chatListener_ = 0;
    if (joiner_) {
        joiner_->callback_onMessage = nullptr;
        joiner_->dispose();
    }
    joiner_.reset();
    unfriendCallback_ = nullptr;
    platform::Container::dispose();
}
