/*
 * Carries out the main menu's actions against the application's shared objects, and opens most
 * targets through functions installed in the MainMenuLinks table. The back-end client, rejoin
 * record, room bucket and popup controller are checked before use, and without them a call does
 * nothing or gives an empty answer. The card returned by showExpiredCue is the handle that
 * removeExpiredCue takes back.
 */
#include "ui/mainmenu/AppMainMenuHost.h"

#include "App.h"
#include "Log.h"
#include "data/remote/ServerDataController.h"
#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialData.h"

// The switch has no default, so a compiler that checks enum switches can report a target left out;
// the last return covers a value outside the enum.
const char* MainMenuHost::targetName(Target target) {
    switch (target) {
    case Target::FindOpponent: return "FindOpponentScreen";
    case Target::FindOpponentPlus: return "FindOpponentScreen (Plus)";
    case Target::Tutorial: return "the tutorial match";
    case Target::Friends: return "PlayWithFriendScreen";
    case Target::Tournaments: return "TournamentLeaguesScreen";
    case Target::Leaderboard: return "LeaderBoardScreen";
    case Target::Shop: return "MainShopScreen";
    case Target::GoldShop: return "GoldShopScreen";
    case Target::EnergyShop: return "EnergyShopScreen";
    case Target::CueShop: return "CueShopScreen";
    case Target::Settings: return "SettingsPopup";
    case Target::OwnProfile: return "PrivatePlayerProfilePopup";
    case Target::PersonalData: return "EditPasswordPopup";
    case Target::Chat: return "ChatPopup";
    case Target::Telegram: return "the Telegram page";
    }
    return "?";
}

bool AppMainMenuHost::open(Target target, int argument) {
    if (target == Target::Telegram) {
        if (App::hasInstance() && App::_I_().api) App::_I_().api->joinTelegram();
        return true;
    }
    auto& links = MainMenuLinks::get().open;
    const auto it = links.find(target);
    // An installed link wins for the tutorial too; this branch runs only without one. An empty
    // std::function counts as not installed, since calling it would throw.
    if ((it == links.end() || !it->second) && target == Target::Tutorial) {
        // The tutorial match: the player on both sides of this device.
        auto screens = ScreenController::instance();
        if (!screens) return false;
        screens->open<GameScreen>(TutorialData::NewGameParams_Tutorial());
        return true;
    }
    if (it == links.end() || !it->second) {
        Log::ii("MainMenu: $$ is not built yet", targetName(target));
        return false;
    }
    // The link's own result is the answer, and only a link receives the argument.
    return it->second(argument);
}

void AppMainMenuHost::showNews(const std::shared_ptr<platform::Container>& inside) {
    if (auto& news = MainMenuLinks::get().news) news(inside);
    else Log::ii("MainMenu: $$ is not built yet", "NewsPopup");
}

void AppMainMenuHost::closeOwnProfile() {
    if (auto& close = MainMenuLinks::get().closeOwnProfile) close();
}

std::shared_ptr<platform::DisplayObject> AppMainMenuHost::showExpiredCue(
    std::int32_t cueId, bool modal, const std::shared_ptr<platform::Container>& inside) {
    auto popups = PopupController::instance();
    if (!popups) return nullptr;
    auto card = ExpiredCueComponent::create(cueId, modal);
    // A modal card ignores the given container. A banner goes into it when there is one, and
    // otherwise takes the ordinary popup call with its back key listening still off.
    if (modal) {
        popups->showPopupInstance(card);
    } else {
        // The banner leaves and comes back with its screen and leaves the back key alone.
        card->listenForBackPress = false;
        if (inside) popups->showPopupInstanceAt(card, inside);
        else popups->showPopupInstance(card);
    }
    return card;
}

void AppMainMenuHost::removeExpiredCue(const std::shared_ptr<platform::DisplayObject>& card) {
    // A null card, or one that isn't a popup, casts to null and is ignored; a card that is no
    // longer displayed is left alone, so it isn't removed twice.
    auto popup = std::dynamic_pointer_cast<BasePopup>(card);
    auto popups = PopupController::instance();
    if (popup && popups && popups->isPopupInstanceDisplayed(popup)) popups->removePopup(popup);
}

bool AppMainMenuHost::expiredCueShown() {
    auto popups = PopupController::instance();
    // Asks by class, so a modal card and a banner count alike.
    return popups && popups->isPopupInstanceOfClassDisplayed<ExpiredCueComponent>();
}

void AppMainMenuHost::requestFreeEnergy(OnData onData, OnFail onFail) {
    if (!App::hasInstance() || !App::_I_().api) return;
    App::_I_().api->getFreeEnergy(std::move(onData), std::move(onFail));
}

std::optional<AutoRejoinData> AppMainMenuHost::savedRejoin() {
    if (!App::hasInstance() || !App::_I_().rejoin) return std::nullopt;
    return App::_I_().rejoin->getSaved();
}

void AppMainMenuHost::clearRejoin() {
    if (App::hasInstance() && App::_I_().rejoin) App::_I_().rejoin->clear();
}

void AppMainMenuHost::rejoin(const std::string& roomName, std::int32_t matchType, std::function<void()> onFail) {
    auto rejoiner = RoomConnector::create<AutoMatchRejoiner>();
    // The caller learns only that the attempt failed, not the error; an empty onFail is allowed.
    rejoiner->rejoin(roomName, matchType, [onFail = std::move(onFail)](const platform::ServiceError&) {
        if (onFail) onFail();
    });
}

void AppMainMenuHost::leaveRooms() {
    if (App::hasInstance() && App::_I_().roomBucket) App::_I_().roomBucket->removeAll();
}

MainMenuLinks& MainMenuLinks::get() {
    // Created on the first call, so links can be installed during start-up whatever the order in
    // which source files initialise their statics.
    static MainMenuLinks links;
    return links;
}
