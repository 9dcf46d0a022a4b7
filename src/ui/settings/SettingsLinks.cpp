/*
 * Registers a handler that shows the settings popup and returns true, or returns false when there
 * is no popup controller.
 */
#include "ui/settings/SettingsLinks.h"

#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/settings/SettingsPopup.h"

void installSettingsLinks() {
    MainMenuLinks::get().open[MainMenuHost::Target::Settings] = [](int) {
        auto popups = PopupController::instance();
        if (!popups) return false;
        popups->showPopup(PopupClass::of<SettingsPopup>());
        return true;
    };
}
