#pragma once
#include <memory>

class PrivatePlayerProfilePopup;

// How the rest of the program reaches the profile popups: the main menu's
// own profile (opened from its panel, redrawn with the menu, closed at once
// when the menu leaves) and the match header's player badges.
class ProfileLinks {
public:
    // Fills the main menu's and the match views' entries (once per process).
    static void install();
    // The own profile popup while it is shown.
    static std::shared_ptr<PrivatePlayerProfilePopup> ownProfile();
    // Shows a new own profile popup; false without a popup controller.
    static bool openOwnProfile();
    // Removes the own profile popup at once, without its exit.
    static void closeOwnProfile();
};
