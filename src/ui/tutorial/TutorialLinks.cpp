/*
 * Registers the main menu's tutorial opener, which returns false when there is no screen
 * controller and true once it has asked for the game screen.
 */
#include "ui/tutorial/TutorialLinks.h"

#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialData.h"

void installTutorialLinks() {
    MainMenuLinks::get().open[MainMenuHost::Target::Tutorial] = [](int) {
        auto screens = ScreenController::instance();
        if (!screens) return false;
        screens->open<GameScreen>(TutorialData::NewGameParams_Tutorial());
        return true;
    };
}
