/*
 * Carries the leaderboard's requests to the app's API client and its navigation to the popups, the
 * main menu's host and the screen controller. It keeps no state: the app and the screen controller
 * are looked up on each call, and a call that finds them absent does nothing.
 */
#include "ui/leaderboard/LeaderBoardHost.h"

#include "App.h"
#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerDataController.h"
#include "ui/mainmenu/AppMainMenuHost.h"
#include "ui/profile/PlayerProfileErrorCodes.h"
#include "ui/profile/PublicPlayerProfilePopup.h"
#include "ui/screen/ScreenController.h"

void AppLeaderBoardHost::getLeaderboard(int page, OnData onData, OnFail onFail) {
    // Neither callback runs on this path, so a caller can't count on getting an answer.
    if (!App::hasInstance() || !App::_I_().api) return;
    App::_I_().api->getLeaderboard(page, std::move(onData), std::move(onFail));
}

void AppLeaderBoardHost::getUserPublicProfile(std::uint32_t userId, OnData onData, OnFail onFail) {
    if (!App::hasInstance() || !App::_I_().api) return;
    App::_I_().api->userGetPublicProfile(userId, std::move(onData), std::move(onFail));
}

void AppLeaderBoardHost::showPublicProfile(const std::shared_ptr<PublicUserDataModel>& user) {
    if (user) PublicPlayerProfilePopup::open(user);
}

void AppLeaderBoardHost::showProfileError(const ServerError& error) { PlayerProfileErrorCodes::showError(error); }

void AppLeaderBoardHost::open(MainMenuHost::Target target) { AppMainMenuHost().open(target, 0); }

void AppLeaderBoardHost::goBack() {
    if (auto screens = ScreenController::instance()) screens->goBack();
}
