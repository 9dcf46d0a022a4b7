/*
 * Registers both routes. The menu's entry looks up the screen controller at each call and returns
 * false without one, while the bracket screen is registered only if the controller exists at
 * installation.
 */
#include "ui/tournament/TournamentLinks.h"

#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentLeaguesScreen.h"

void installTournamentLinks() {
    MainMenuLinks::get().open[MainMenuHost::Target::Tournaments] = [](int league) {
        auto screens = ScreenController::instance();
        if (!screens) return false;
        screens->open(ScreenKind::of<TournamentLeaguesScreen>("TournamentLeaguesScreen"), league);
        return true;
    };
    if (auto screens = ScreenController::instance())
        screens->tournamentChartScreen = ScreenKind::of<TournamentChartScreen>("TournamentChartScreen");
}
