/*
 * Fills two entry points of the main menu with functions that open the account and news popups,
 * looking up the popup controller at each press.
 */
#include "ui/account/AccountLinks.h"

#include "ui/account/EditPasswordPopup.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/news/NewsPopup.h"
#include "ui/popups/PopupController.h"

void installAccountLinks() {
    auto& links = MainMenuLinks::get();
    // The argument is ignored; false tells the caller that no popup controller was there and
    // nothing opened.
    links.open[MainMenuHost::Target::PersonalData] = [](int) {
        auto popups = PopupController::instance();
        if (!popups) return false;
        popups->showPopupInstance(std::make_shared<EditPasswordPopup>(true));
        return true;
    };
    links.news = [](const std::shared_ptr<platform::Container>& inside) {
        if (auto popups = PopupController::instance()) popups->showPopupAt(PopupClass::of<NewsPopup>(), inside);
    };
}
