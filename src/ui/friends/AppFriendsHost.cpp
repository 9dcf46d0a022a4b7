/*
 * Carries out the friends service's requests on the game's own interface, reaching the overlay,
 * popup and screen controllers through App or their instance() calls each time. Most requests
 * quietly do nothing when the controller they need is absent. The host itself remembers only what
 * it must take away later: the cards by id, the wall and the waiting popup. The service therefore
 * works with ids and paired show and remove calls and never holds a view.
 */
#include "ui/friends/AppFriendsHost.h"

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "lang/LanguageManager.h"
#include "platform/display/Quad.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/WaitingForOpponentPopup.h"
#include "ui/screen/ScreenController.h"

namespace {

const Strings& texts() { return App::_I_().languages->STRINGS(); }

// Null when the overlay is missing or is not an OverlayManager, so callers check the result before
// they show or remove a card.
std::shared_ptr<NotificationManager> cards() {
    auto overlay = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay);
    return overlay ? overlay->notifications : nullptr;
}

bool openLink(MainMenuHost::Target target, int argument) {
    auto& links = MainMenuLinks::get().open;
    auto it = links.find(target);
    // A target may be absent from the table or present with an empty function; calling an empty
    // std::function would throw, so both cases end here with a log line.
    if (it == links.end() || !it->second) {
        Log::ii("friends: $$ is not built yet", MainMenuHost::targetName(target));
        return false;
    }
    return it->second(argument);
}

// The message of an error's first code from a table, "errorUnknown" for any other.
void showFirstCode(const ServerError& error, const std::map<std::int32_t, std::string>& table) {
    // The pointer may come to point into the table, which callers pass as a temporary. That map
    // lives until this call returns, so the text is still there when the popup is made.
    const std::string* message = &texts().errorUnknown;
    // Later codes are ignored: for the codes 60 and 59, in that order, the text of 60 is shown.
    if (!error.errorCodes.empty()) {
        if (auto it = table.find(error.errorCodes.front()); it != table.end()) message = &it->second;
    }
    if (auto popups = PopupController::instance()) popups->quickAlertPopup(*message, texts().warning);
}

} // namespace

void AppFriendsHost::install() {
    auto& user = App::_I_().user;
    // Needs the user context to exist first, since the service is stored in it. A second call
    // leaves the running service and its host as they are.
    if (!user || FriendsManager::instance()) return;
    user->setFriendsManager(FriendsManager::create(std::make_shared<AppFriendsHost>()));
}

bool AppFriendsHost::isGameScreen() const {
    auto screens = ScreenController::instance();
    return screens && screens->isGameScreen();
}

void AppFriendsHost::setIgnoreBackPress(bool ignore) {
    if (auto screens = ScreenController::instance()) screens->ignoreBackPress = ignore;
}

void AppFriendsHost::openEnergyShop() { openLink(MainMenuHost::Target::EnergyShop, 0); }

FriendsHost::CardId AppFriendsHost::showCard(const Card& c) {
    auto manager = cards();
    // 0 means that no card was made. Ids are counted up before use, so the first card gets 1 and
    // removeCard(0) finds nothing.
    if (!manager || !c.user) return 0;
    auto card = IngameNotification::create(c.message, c.user, c.onOk, c.onCancel, c.hasCancel);
    card->okBtnEnabled(c.okEnabled);
    const CardId id = ++nextCard_;
    // The map shares ownership of the card until removeCard(), so card(id) can still return it
    // after the overlay has let go of it.
    cards_[id] = card;
    manager->showNotification(card);
    return id;
}

void AppFriendsHost::removeCard(CardId id) {
    auto it = cards_.find(id);
    if (it == cards_.end()) return;
    // This copy keeps the card alive once its map entry is gone. Erasing before the overlay is
    // told means that a nested call with the same id finds nothing and returns.
    auto card = it->second;
    cards_.erase(it);
    // A purge of the overlay may have taken it already; removing it again does nothing.
    if (auto manager = cards()) manager->removeNotification(card);
}

std::shared_ptr<IngameNotification> AppFriendsHost::card(CardId id) const {
    auto it = cards_.find(id);
    return it == cards_.end() ? nullptr : it->second;
}

void AppFriendsHost::addWall() {
    auto popups = PopupController::instance();
    // One wall at a time: a second call keeps the wall already up, and a single removeWall() takes
    // it down.
    if (!popups || wall_) return;
    wall_ = platform::Quad::create(static_cast<float>(App::DESIGN_W()), static_cast<float>(App::DESIGH_H), 0x010101);
    wall_->setAlpha(0.7f);
    wall_->setName("FriendsModalWall");
    popups->showQuad(wall_);
}

void AppFriendsHost::removeWall() {
    if (!wall_) return;
    // The member is emptied before the wall leaves its parent, so a removeWall() reached during
    // the removal returns at once.
    auto wall = std::move(wall_);
    wall_ = nullptr;
    wall->removeFromParent(true);
}

void AppFriendsHost::showWaitingPopup() {
    auto popups = PopupController::instance();
    if (!popups) return;
    auto popup = std::make_shared<WaitingForOpponentPopup>();
    waitingPopup_ = popup;
    popups->addPopupInstanceToQueue(popup);
}

void AppFriendsHost::removeWaitingPopup() {
    // The member is a shared_ptr<void>, which spares the header the popup's type. The cast back is
    // valid because showWaitingPopup() is the one place that stores a popup in it.
    auto popup = std::static_pointer_cast<WaitingForOpponentPopup>(waitingPopup_);
    waitingPopup_ = nullptr;
    auto popups = PopupController::instance();
    if (popup && popups && popups->isPopupInstanceDisplayed(popup)) popups->removePopup(popup);
}

void AppFriendsHost::showConnectionFailed(const std::string& text) {
    auto popups = PopupController::instance();
    if (!popups) return;
    std::weak_ptr<PopupController> weak = popups;
    // The button's function needs the popup, which does not exist until its constructor has been
    // given that function. This shared cell bridges the gap: it is filled right after construction
    // and read on the press. It holds the popup weakly, because a strong pointer would make the
    // popup own itself and never be freed.
    std::shared_ptr<std::weak_ptr<NotificationPopup>> self = std::make_shared<std::weak_ptr<NotificationPopup>>();
    auto popup = std::make_shared<NotificationPopup>(text, texts().connectionFailed, [weak, self] {
        auto p = weak.lock();
        auto shown = self->lock();
        if (p && shown) p->removePopup(shown);
    });
    *self = popup;
    popups->addPopupInstanceToQueue(popup);
}

void AppFriendsHost::showNotEnoughEnergy(Action onOk, Action onCancel) {
    if (auto popups = PopupController::instance())
        popups->quickConfirmPopup(texts().notEnoughEnergyBuySome, texts().requiredEnergyError, std::move(onOk),
                                  std::move(onCancel));
}

void AppFriendsHost::showExpiredCue(std::int32_t cueId, Action onAction) {
    auto popups = PopupController::instance();
    if (!popups) return;
    // The same action serves both callbacks, so it is passed by copy twice and not moved.
    popups->showPopupInstance(ExpiredCueComponent::create(cueId, true, onAction, onAction));
}

void AppFriendsHost::showFriendlyError(const ServerError& error) {
    const Strings& s = texts();
    showFirstCode(error, {{59, s.noFreeFrSlots}, {60, s.userDeclinedThreeTimes}, {64, s.doesNotHaveRequestFromThisUser}});
}

void AppFriendsHost::showShopError(const ServerError& error) {
    const Strings& s = texts();
    showFirstCode(error, {{15, s.requiredGoldError},
                          {21, s.requiredEnergyError},
                          {19, s.unlimitedEnergyTrial},
                          {20, s.chargeNotZero},
                          {23, s.chargeIsZero}});
}

void AppFriendsHost::openChatPopup(std::int64_t friendId) {
    openLink(MainMenuHost::Target::Chat, static_cast<int>(friendId));
}
