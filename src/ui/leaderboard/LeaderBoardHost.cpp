#include "ui/leaderboard/LeaderBoardHost.h"

#include "App.h"
#include "Log.h"
#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerDataController.h"
#include "lang/LanguageManager.h"
#include "ui/mainmenu/AppMainMenuHost.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

void AppLeaderBoardHost::getLeaderboard(int page, OnData onData, OnFail onFail) {
    if (!App::hasInstance() || !App::_I_().api) return;
    App::_I_().api->getLeaderboard(page, std::move(onData), std::move(onFail));
}

void AppLeaderBoardHost::getUserPublicProfile(std::uint32_t userId, OnData onData, OnFail onFail) {
    if (!App::hasInstance() || !App::_I_().api) return;
    App::_I_().api->userGetPublicProfile(userId, std::move(onData), std::move(onFail));
}

std::function<void(const std::shared_ptr<PublicUserDataModel>&)>& AppLeaderBoardHost::publicProfileOpener() {
    static std::function<void(const std::shared_ptr<PublicUserDataModel>&)> opener;
    return opener;
}

void AppLeaderBoardHost::showPublicProfile(const std::shared_ptr<PublicUserDataModel>& user) {
    if (auto& opener = publicProfileOpener()) opener(user);
    else Log::ii("LeaderBoardScreen: $$ is not built yet", "PublicPlayerProfilePopup");
}

void AppLeaderBoardHost::showProfileError(const ServerError&) {
    // Every code of a failed profile request reads as the one unknown-error text.
    auto popups = PopupController::instance();
    if (!popups || !App::hasInstance()) return;
    const auto& s = App::_I_().languages->STRINGS();
    auto holder = std::make_shared<std::weak_ptr<NotificationPopup>>();
    auto popup = std::make_shared<NotificationPopup>(s.errorUnknown, s.warning, [holder] {
        auto p = holder->lock();
        if (auto c = PopupController::instance(); p && c) c->removePopup(p);
    });
    *holder = popup;
    popups->showPopupInstance(popup);
}

void AppLeaderBoardHost::open(MainMenuHost::Target target) { AppMainMenuHost().open(target, 0); }

void AppLeaderBoardHost::goBack() {
    if (auto screens = ScreenController::instance()) screens->goBack();
}
