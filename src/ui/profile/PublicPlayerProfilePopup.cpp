#include "ui/profile/PublicPlayerProfilePopup.h"

#include <string>

#include "App.h"
#include "AppEventDispatcher.h"
#include "Log.h"
#include "data/user/FriendshipStatus.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsList.h"
#include "engine/friends/FriendsManager.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileStats.h"

namespace {
const Strings* strings() { return App::hasInstance() && App::_I_().languages ? &App::_I_().languages->STRINGS() : nullptr; }
} // namespace

PublicPlayerProfilePopup::PublicPlayerProfilePopup(std::shared_ptr<PublicUserDataModel> userData)
    : ProfilePopupBase(false), userData_(userData ? std::move(userData) : std::make_shared<PublicUserDataModel>()) {
    setName("PublicPlayerProfilePopup");
    const Strings* s = strings();
    profile_->xpBarVisibility(false);
    friendsTitle_ = MyLabel::create(s ? s->friendsClub : "Friends Club");
    friendsTitle_->setName("friendsClub");
    friendsTitle_->style(UITheme::TEXT_FORMAT_30);
    friendsTitle_->setTouchable(false);
    addChild(friendsTitle_);
    updateUserData();
    if (App::hasInstance() && App::_I_().events) {
        std::weak_ptr<int> life = life_;
        // Any screen switch (the match ending, a friendly match starting) closes it.
        screenChanged_ = App::_I_().events->addEventListener(App::SCREEN_CHANGED, [this, life](platform::Event&) {
            if (life.expired()) return;
            stopListening();
            remove();
        });
    }
}

PublicPlayerProfilePopup::~PublicPlayerProfilePopup() { stopListening(); }

std::shared_ptr<PublicPlayerProfilePopup> PublicPlayerProfilePopup::open(std::shared_ptr<PublicUserDataModel> userData) {
    auto popup = create(std::move(userData));
    if (auto c = PopupController::instance()) c->showPopupInstance(popup);
    return popup;
}

bool PublicPlayerProfilePopup::isOwnProfile() const {
    if (!App::hasInstance() || !App::_I_().user || !App::_I_().user->userData()) return false;
    return App::_I_().user->userData()->id == userData_->id;
}

void PublicPlayerProfilePopup::updateUserData() {
    if (disposed_) return;
    // Other players' cards never show a charge.
    showRecord(*userData_, UserCueDataModel());
    fillFriendship();
    layout();
}

void PublicPlayerProfilePopup::fillFriendship() {
    friendshipType_ = NONE;
    if (isOwnProfile()) {
        friendsTitle_->setVisible(false);
        setFriendButtons(nullptr, nullptr);
        return;
    }
    friendsTitle_->setVisible(true);
    if (auto manager = FriendsManager::instance(); manager && manager->friendsList)
        friendshipType_ = manager->friendsList->getFriendshipStatusByUserId(userData_->id);
    switch (friendshipType_) {
    case FRIEND: setFriendButtons("unfriend-btn", nullptr); break;
    case REQUEST_SENT: setFriendButtons("cancel-request-btn", nullptr); break;
    case REQUEST_RECEIVED: setFriendButtons("decline-btn", "accept-btn"); break;
    default:
        friendshipType_ = NONE;
        setFriendButtons("add-friend-btn", nullptr);
        break;
    }
}

void PublicPlayerProfilePopup::setFriendButtons(const char* left, const char* right) {
    std::weak_ptr<int> life = life_;
    // A button of the texture, enabled; none hides and disables the slot.
    auto place = [&](MyTextureButtonPtr& slot, const char* texture, bool leftSlot) {
        if (slot) {
            slot->removeFromParent(true);
            slot = nullptr;
        }
        if (!texture) return;
        slot = MyTextureButton::fromName(texture);
        slot->setName(texture);
        slot->addEventListener(platform::Button::TRIGGERED, [this, life, leftSlot](platform::Event&) {
            if (life.expired()) return;
            if (leftSlot) onLeftFriendBtnTriggered();
            else onRightFriendBtnTriggered();
        });
        addChild(slot);
    };
    place(leftBtn_, left, true);
    place(rightBtn_, right, false);
}

void PublicPlayerProfilePopup::disableBtns() {
    if (leftBtn_) leftBtn_->setEnabled(false);
    if (rightBtn_) rightBtn_->setEnabled(false);
}

void PublicPlayerProfilePopup::enableBtns() {
    if (leftBtn_) leftBtn_->setEnabled(true);
    if (rightBtn_) rightBtn_->setEnabled(true);
}

void PublicPlayerProfilePopup::onLeftFriendBtnTriggered() {
    if (disposed_ || isOwnProfile()) return;
    auto manager = FriendsManager::instance();
    if (!manager) return;
    disableBtns();
    std::weak_ptr<int> life = life_;
    auto done = [this, life] {
        if (!life.expired() && !disposed_) updateUserData();
    };
    auto failed = [this, life] {
        if (!life.expired() && !disposed_) enableBtns();
    };
    const auto id = static_cast<std::int64_t>(userData_->id);
    switch (friendshipType_) {
    case REQUEST_RECEIVED:
        Log::d("decline request from user with id:", id);
        manager->respondFriendRequest(id, FriendshipStatus::RESPOND_REQUEST_STATUS_DECLINE, done, failed);
        break;
    case FRIEND:
        Log::d("unfriend user with id:", id);
        manager->unFriend(id, done, failed);
        break;
    case REQUEST_SENT:
        Log::d("cancel request send to user with id:", id);
        manager->cancelFriendRequest(id, done, failed);
        break;
    default:
        Log::d("add to friend user with id:", id);
        manager->addFriend(id, done, failed);
        break;
    }
}

void PublicPlayerProfilePopup::onRightFriendBtnTriggered() {
    if (disposed_ || friendshipType_ != REQUEST_RECEIVED) return;
    auto manager = FriendsManager::instance();
    if (!manager) return;
    disableBtns();
    std::weak_ptr<int> life = life_;
    const auto id = static_cast<std::int64_t>(userData_->id);
    Log::d("accept request from user with id:", id);
    manager->respondFriendRequest(
        id, FriendshipStatus::RESPOND_REQUEST_STATUS_ACCEPT,
        [this, life] {
            if (!life.expired() && !disposed_) updateUserData();
        },
        [this, life] {
            if (!life.expired() && !disposed_) enableBtns();
        });
}

void PublicPlayerProfilePopup::layout() {
    ProfilePopupBase::layout();
    const float sectionY = MARGIN + PrivatePlayerProfileUI::HEIGHT + 10;
    friendsTitle_->validate();
    friendsTitle_->setPosition(at(MARGIN, friendsTitle_->width()), sectionY);
    const float buttonsY = sectionY + 42;
    float lead = MARGIN;
    for (const auto& b : {leftBtn_, rightBtn_}) {
        if (!b) continue;
        b->setPosition(at(lead, b->width()), buttonsY);
        lead += b->width() + BUTTON_GAP;
    }
    stats_->setPosition(at(MARGIN, PrivatePlayerProfileUI::WIDTH), buttonsY + 64 + 14);
}

void PublicPlayerProfilePopup::finish(Callback finishedCallback) {
    stopListening();
    ProfilePopupBase::finish(std::move(finishedCallback));
}

void PublicPlayerProfilePopup::stopListening() {
    if (!screenChanged_) return;
    if (App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(screenChanged_);
    screenChanged_ = 0;
}

void PublicPlayerProfilePopup::dispose() {
    stopListening();
    ProfilePopupBase::dispose();
}
