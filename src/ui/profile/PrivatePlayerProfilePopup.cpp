/*
 * Runs the player's own profile popup: it requests the private profile once on reaching the stage,
 * stores the answer in the user context and redraws from the record kept there. load shows a
 * loading indicator, and both of its callbacks remove it before anything else; a network error can
 * lead back into load. A guest also gets a warning mark and a listener for the password-set event,
 * which turns the account link into its registered form. Callbacks test the life_ token first,
 * since they may run after the popup is gone.
 */
#include "ui/profile/PrivatePlayerProfilePopup.h"

#include <cmath>

#include "App.h"
#include "AppEventDispatcher.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/account/EditPasswordPopup.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/cue/CueShopLink.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/HonorsPanel.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileCueComponent.h"
#include "ui/profile/ProfileStats.h"

namespace {
std::shared_ptr<UserDataModel> ownRecord() {
    if (!App::hasInstance() || !App::_I_().user) return nullptr;
    return App::_I_().user->userData();
}

// Without an app or its preferences the player counts as registered.
bool isGuest() { return App::hasInstance() && App::_I_().preferences && App::_I_().preferences->isUserGuest(); }

const Strings* strings() { return App::hasInstance() && App::_I_().languages ? &App::_I_().languages->STRINGS() : nullptr; }
} // namespace

PrivatePlayerProfilePopup::PrivatePlayerProfilePopup() : ProfilePopupBase(true) {
    setName("PrivatePlayerProfilePopup");
    std::weak_ptr<int> life = life_;
    link_ = MyLabel::create();
    link_->setName("accountLink");
    link_->enableClickSound(true);
    addChild(link_);
    linkTouch_ = addTouchEndListener(*link_, [this, life] {
        if (!life.expired()) openAccount();
    });
    linkEdit_ = MyTextureButton::fromName("edit-icon");
    linkEdit_->setName("accountEdit");
    linkEdit_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) openAccount();
    });
    addChild(linkEdit_);
    const bool guest = isGuest();
    if (guest) {
        guestMark_ = UIImages::image("exclamation-mark");
        guestMark_->setName("exclamation-mark");
        guestMark_->setTouchable(false);
        addChild(guestMark_);
        // Only a guest can still change state here, so a registered player's popup never listens
        // and passwordSet_ stays 0.
        if (App::hasInstance() && App::_I_().events)
            passwordSet_ = App::_I_().events->addEventListener(App::EVENT_PASSWORD_SET, [this, life](platform::Event&) {
                if (!life.expired()) onPasswordSet();
            });
    }
    styleLink(guest, false);

    cueShop_ = MyTextureButton::fromName("cues-btn");
    cueShop_->setName("cues-btn");
    cueShop_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) openCueShop();
    });
    addChild(cueShop_);
    // Comes last, once the children that layout() positions exist.
    updateOrientation();
}

PrivatePlayerProfilePopup::~PrivatePlayerProfilePopup() { stopListening(); }

void PrivatePlayerProfilePopup::styleLink(bool guest, bool afterPasswordSet) {
    const Strings* s = strings();
    guestLink_ = guest;
    if (guest) {
        link_->setText(s ? s->secureAccount : "Secure your account");
        link_->style(UITheme::TEXT_FORMAT_RED);
    } else {
        link_->setText(s ? s->changeAccountInfo : "Change account information");
        link_->style(afterPasswordSet ? UITheme::TEXT_FORMAT_30_YELLOW : UITheme::TEXT_FORMAT_28_YELLOW);
    }
    // Brings the label's size up to date with the new text, which layout() needs to place it.
    link_->validate();
}

void PrivatePlayerProfilePopup::onPasswordSet() {
    stopListening();
    styleLink(false, true);
    if (guestMark_) guestMark_->removeFromParent(true);
    // With the mark gone, layout() drops LINK_INDENT and the link moves 48 units back to the
    // margin.
    guestMark_ = nullptr;
    layout();
}

void PrivatePlayerProfilePopup::addedToStage() {
    BasePopup::addedToStage();
    // Reaching the stage again must not send a second request; a retry calls load directly and so
    // passes this check.
    if (requested_ || disposed_) return;
    requested_ = true;
    load();
}

void PrivatePlayerProfilePopup::load() {
    if (disposed_ || !App::hasInstance() || !App::_I_().api) return;
    // A retry may find an earlier indicator still held; it goes before its pointer is overwritten.
    removeLoading();
    loading_ = LoadingIndicator::create(true);
    if (auto c = PopupController::instance()) c->showLoadingIndicator(loading_);
    std::weak_ptr<int> life = life_;
    App::_I_().api->userGetPrivateProfile(
        [this, life](const nlohmann::json& data) {
            // The token is tested before disposed_, because reading the member already needs a
            // living popup.
            if (life.expired() || disposed_) return;
            removeLoading();
            App& app = App::_I_();
            if (app.user) app.user->updateFromVO(data);
            if (data.is_object() && data.contains("ucp") && data["ucp"].is_number()) {
                const double v = data["ucp"].get<double>();
                // The range check keeps the cast defined: 12.7 becomes 12, while -1, NaN or
                // 2147483647 leaves the earlier price in place.
                if (std::isfinite(v) && v >= 0 && v < 2147483647.0) profile_->priceForUsernameChange(static_cast<std::int32_t>(v));
            }
            updateUserData();
        },
        [this, life](const ServerError& error) {
            if (life.expired() || disposed_) return;
            removeLoading();
            // Other failures end here, and the popup keeps showing what it had.
            if (!ServerUtils::isNetworkError(error)) return;
            ServerUtils::handleNetworkError(
                error,
                [this, life] {
                    if (!life.expired() && !disposed_) load();
                },
                [] { App::_I_().exitAlert(); });
        });
}

void PrivatePlayerProfilePopup::updateUserData() {
    if (disposed_) return;
    auto user = ownRecord();
    // Without a record the parts keep their present content.
    if (!user) return;
    // The battery shows the player's own charge.
    UserCueDataModel charges;
    charges.cues = user->cues;
    showRecord(*user, charges);
    layout();
}

void PrivatePlayerProfilePopup::openAccount() {
    if (disposed_) return;
    auto c = PopupController::instance();
    if (!c) return;
    // The guest state is read at the press, not taken from guestLink_, and the popup receives its
    // negation: true for a registered player.
    c->showPopupInstance(std::make_shared<EditPasswordPopup>(!isGuest()));
}

void PrivatePlayerProfilePopup::openCueShop() {
    if (disposed_) return;
    // The main menu's leaving closes this popup; the button is not used again.
    cueShop_->setEnabled(false);
    CueShopLink::open();
}

void PrivatePlayerProfilePopup::layout() {
    ProfilePopupBase::layout();
    const float panelW = PrivatePlayerProfileUI::WIDTH;
    const float linkY = MARGIN + PrivatePlayerProfileUI::HEIGHT + 14;
    link_->validate();
    const float linkLead = MARGIN + (guestMark_ ? LINK_INDENT : 0);
    link_->setPosition(at(linkLead, link_->width()), linkY);
    // Centred on the link's height: a mark 30 high beside a link 40 high stands 5 below the link's
    // top.
    if (guestMark_) guestMark_->setPosition(at(MARGIN, guestMark_->width()), linkY + std::floor((link_->height() - guestMark_->height()) / 2));
    linkEdit_->setPosition(at(MARGIN + panelW - linkEdit_->width(), linkEdit_->width()),
                           linkY + std::floor((link_->height() - linkEdit_->height()) / 2));
    stats_->setPosition(at(MARGIN, panelW), linkY + 52);
    // The cue-shop button in the middle between the card and the trailing edge.
    const float cueY = HEIGHT - MARGIN - ProfileCueComponent::HEIGHT;
    const float afterCard = MARGIN + ProfileCueComponent::WIDTH;
    // Half of the free room goes before the button: with 300 units after the card and a button 100
    // wide, it starts floor(200 / 2) = 100 past the card.
    const float shopLead = afterCard + std::floor((WIDTH - afterCard - cueShop_->width()) / 2);
    cueShop_->setPosition(at(shopLead, cueShop_->width()), cueY + std::floor((ProfileCueComponent::HEIGHT - cueShop_->height()) / 2));
}

void PrivatePlayerProfilePopup::playExitAnimation(Callback callback) {
    if (skipExit_) {
        // The callback still runs, at once, so whatever waits for the end of the exit goes on.
        if (callback) callback();
        return;
    }
    ProfilePopupBase::playExitAnimation(std::move(callback));
}

void PrivatePlayerProfilePopup::removeLoading() {
    if (!loading_) return;
    auto c = PopupController::instance();
    // The controller may be showing another owner's indicator by now, so it is asked to remove its
    // own only when that is this one.
    if (c && c->loading() == loading_) c->removeLoading();
    else if (loading_->parent()) loading_->removeFromParent();
    loading_ = nullptr;
}

void PrivatePlayerProfilePopup::stopListening() {
    // Called on password set, on dispose and from the destructor, where the app may already be
    // gone; the zeroed handle turns repeated calls into nothing.
    if (passwordSet_ && App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(passwordSet_);
    passwordSet_ = 0;
}

void PrivatePlayerProfilePopup::dispose() {
    if (disposed_) return;
    stopListening();
    removeLoading();
    if (linkTouch_ && link_) link_->removeEventListener(linkTouch_);
    linkTouch_ = 0;
    ProfilePopupBase::dispose();
}
