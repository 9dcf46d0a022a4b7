/*
 * Composes the menu's row texts from the current settings; one overload takes the strings as an
 * argument, the other gets them from App.
 */
#include "ui/hud/InGameMenu.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"

std::vector<InGameMenu::Row> InGameMenu::content(bool tapToAimState, bool isChatMuted, int quality,
                                                 const Strings& s) {
    // Stays for any quality outside 0 to 2.
    std::string q = "N/A";
    if (quality == 0) q = s.qualityHigh;
    if (quality == 1) q = s.qualityBreaking;
    if (quality == 2) q = s.qualityLow;
    // The order must match the item constants, since a row's index is its item number.
    return {
        Row{s.tapToAim + " " + (tapToAimState ? s.ON : s.OFF)},
        Row{s.chat + " " + (isChatMuted ? s.OFF : s.ON)},
        Row{s.rotatePowerbar},
        Row{q},
        Row{s.exit},
    };
}

std::vector<InGameMenu::Row> InGameMenu::content(bool tapToAimState, bool isChatMuted, int quality) {
    return content(tapToAimState, isChatMuted, quality, App::_I_().languages->STRINGS());
}
