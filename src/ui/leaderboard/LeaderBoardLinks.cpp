/*
 * Registers the main menu's opener for the leaderboard; it reports false when there is no screen
 * controller at the time of the call.
 */
#include "ui/leaderboard/LeaderBoardLinks.h"

#include "ui/leaderboard/LeaderBoardScreen.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/screen/ScreenController.h"

void installLeaderBoardLinks() {
    MainMenuLinks::get().open[MainMenuHost::Target::Leaderboard] = [](int) {
        auto screens = ScreenController::instance();
        if (!screens) return false;
        screens->open<LeaderBoardScreen>();
        return true;
    };
}
