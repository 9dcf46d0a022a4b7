#include "ui/profile/PublicPlayerProfilePopup.h"

#include <cmath>
#include <string>

#include "App.h"
#include "AppEventDispatcher.h"
#include "Log.h"
#include "data/user/FriendshipStatus.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsList.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/HonorsPanel.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileCueComponent.h"
#include "ui/profile/ProfileStats.h"

namespace {
constexpr float MARGIN = 30;
constexpr float BUTTON_GAP = 15;

const Strings* strings() { return App::hasInstance() && App::_I_().languages ? &App::_I_().languages->STRINGS() : nullptr; }
} // namespace

PublicPlayerProfilePopup::PublicPlayerProfilePopup(std::shared_ptr<PublicUserDataModel> userData)
    : userData_(userData ? std::move(userData) : std::make_shared<PublicUserDataModel>()) {
    setName("PublicPlayerProfilePopup");
    build();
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

void PublicPlayerProfilePopup::build() {
    const Strings* s = strings();
    std::weak_ptr<int> life = life_;
    background_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    addChild(background_);

    profile_ = PrivatePlayerProfileUI::create(false);
    profile_->setName("profilePanel");
    profile_->xpBarVisibility(false);
    addChild(profile_);

    friendsTitle_ = MyLabel::create(s ? s->friendsClub : "Friends Club");
    friendsTitle_->setName("friendsClub");
    friendsTitle_->style(UITheme::TEXT_FORMAT_30);
    friendsTitle_->setTouchable(false);
    addChild(friendsTitle_);

    stats_ = ProfileStats::create(PrivatePlayerProfileUI::WIDTH);
    addChild(stats_);

    cueTitle_ = MyLabel::create(s ? s->currentCue : "Cue");
    cueTitle_->setName("currentCue");
    cueTitle_->style(UITheme::TEXT_FORMAT_30);
    cueTitle_->setTouchable(false);
    addChild(cueTitle_);
    cue_ = ProfileCueComponent::create();
    cue_->setName("cueCard");
    addChild(cue_);

    cups_ = CupsComponent::create("0");
    cups_->setName("cups");
    addChild(cups_);
    honors_ = HonorsPanel::create();
    addChild(honors_);

    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    close_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) remove();
    });
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, background_);
}

bool PublicPlayerProfilePopup::isOwnProfile() const {
    if (!App::hasInstance() || !App::_I_().user || !App::_I_().user->userData()) return false;
    return App::_I_().user->userData()->id == userData_->id;
}

void PublicPlayerProfilePopup::updateUserData() {
    if (disposed_) return;
    const PublicUserDataModel& u = *userData_;
    // 1.
    profile_->updateData(u);
    // 2. Other players' cards never show a charge.
    if (u.cueCrr >= 0 && App::hasInstance() && App::_I_().config)
        if (auto cue = App::_I_().config->getCueById(static_cast<std::uint32_t>(u.cueCrr)))
            cue_->updateData(*cue, UserCueDataModel());
    // 3.
    cups_->updateData(std::to_string(u.cups));
    // 4.
    fillFriendship();
    // 5.
    stats_->updateData(u.wins, u.gamesPlayed);
    // 6.
    honors_->setHonors(u.honorIDs);
    // 7.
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

void PublicPlayerProfilePopup::enableBtns() {
    if (leftBtn_) leftBtn_->setEnabled(true);
    if (rightBtn_) rightBtn_->setEnabled(true);
}

void PublicPlayerProfilePopup::onLeftFriendBtnTriggered() {
    if (disposed_ || isOwnProfile()) return;
    auto manager = FriendsManager::instance();
    if (!manager) return;
    if (leftBtn_) leftBtn_->setEnabled(false);
    if (rightBtn_) rightBtn_->setEnabled(false);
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
    if (leftBtn_) leftBtn_->setEnabled(false);
    if (rightBtn_) rightBtn_->setEnabled(false);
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

void PublicPlayerProfilePopup::updateOrientation() {
    profile_->updateOrientation();
    stats_->updateOrientation();
    cue_->updateOrientation();
    honors_->updateOrientation();
    layout();
}

void PublicPlayerProfilePopup::layout() {
    const auto& d = uiDirection();
    const bool ltr = d.orientation > 0;
    auto at = [&](float lead, float w) { return ltr ? lead : WIDTH - lead - w; };
    const float panelW = PrivatePlayerProfileUI::WIDTH;
    profile_->setPosition(at(MARGIN, panelW), MARGIN);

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
    stats_->setPosition(at(MARGIN, panelW), buttonsY + 64 + 14);

    const float cueY = HEIGHT - MARGIN - ProfileCueComponent::HEIGHT;
    cue_->setPosition(at(MARGIN, ProfileCueComponent::WIDTH), cueY);
    cueTitle_->validate();
    cueTitle_->setPosition(at(MARGIN, cueTitle_->width()), cueY - cueTitle_->height() - 2);

    const float halfStart = WIDTH / 2;
    const float halfMiddle = halfStart + (WIDTH - halfStart) / 2;
    const float cupsW = cups_->width();
    cups_->setPosition(at(std::floor(halfMiddle - cupsW / 2), cupsW), 18);
    honors_->setPosition(at(std::floor(halfMiddle - HonorsPanel::WIDTH / 2), HonorsPanel::WIDTH), 18 + cups_->height() + 8);

    const float bw = close_->width(), bh = close_->height();
    close_->setPivot(bw / 2, bh / 2);
    close_->setPosition(WIDTH * d.LTRneededOffsetValue + std::floor(bw / 2) * d.RTLneededOffsetValue - bw / 4,
                        std::floor(bh / 4));
}

void PublicPlayerProfilePopup::playEnterAnimation(Callback finishCallback) { dropIn(std::move(finishCallback)); }

void PublicPlayerProfilePopup::playExitAnimation(Callback callback) { liftOut(std::move(callback)); }

void PublicPlayerProfilePopup::finish(Callback finishedCallback) {
    if (close_) close_->setEnabled(false);
    stopListening();
    BasePopup::finish(std::move(finishedCallback));
}

void PublicPlayerProfilePopup::stopListening() {
    if (!screenChanged_) return;
    if (App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(screenChanged_);
    screenChanged_ = 0;
}

void PublicPlayerProfilePopup::dispose() {
    if (disposed_) return;
    disposed_ = true;
    stopListening();
    life_.reset();
    BasePopup::dispose();
}
