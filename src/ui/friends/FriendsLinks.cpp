/*
 * Registers two handlers in the shared MainMenuLinks table, one opening the friends club screen
 * and one the chat popup. Each fetches its controller when called, not at installation, and
 * returns false without one so the caller knows nothing opened.
 */
#include "ui/friends/FriendsLinks.h"

#include "ui/chat/ChatPopup.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

void installFriendsLinks() {
    auto& open = MainMenuLinks::get().open;
    open[MainMenuHost::Target::Friends] = [](int) {
        auto screens = ScreenController::instance();
        if (!screens) return false;
        screens->open<PlayWithFriendScreen>();
        return true;
    };
    // The argument is the friend whose conversation opens (0 or -1: the first).
    open[MainMenuHost::Target::Chat] = [](int friendId) {
        auto popups = PopupController::instance();
        if (!popups) return false;
        popups->showPopupInstance(std::make_shared<ChatPopup>(friendId));
        return true;
    };
}
