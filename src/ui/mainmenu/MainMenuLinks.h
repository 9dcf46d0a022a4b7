#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/mainmenu/MainMenuHost.h"

namespace platform {
class DisplayObject;
}

// The screens and views that the main menu leads to and that other parts of
// the program supply: each installs its own entry once it exists. An empty
// entry leaves the control drawn and its press logged.
struct MainMenuLinks {
    // Opens the target's screen or popup (the argument as the target says);
    // answers whether it opened.
    std::map<MainMenuHost::Target, std::function<bool(int argument)>> open;
    // The news popup inside the given screen.
    std::function<void(const std::shared_ptr<platform::Container>&)> news;
    // Closes the own profile popup when one is open.
    std::function<void()> closeOwnProfile;
    // The badges the menu draws, the cups (the value as text) and the
    // player's level; without an entry the menu makes the toolkit's own.
    std::function<std::shared_ptr<platform::DisplayObject>(const std::string& cups)> cupsBadge;
    std::function<void(platform::DisplayObject& badge, const std::string& cups)> updateCupsBadge;
    std::function<std::shared_ptr<platform::DisplayObject>(std::uint32_t level)> levelBadge;

    // The program's links (one per process).
    static MainMenuLinks& get();
};
