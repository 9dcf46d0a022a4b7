#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"
#include "engine/rejoin/AutoRejoinData.h"

namespace platform {
class Container;
class DisplayObject;
}

// What the main menu asks of the rest of the program beyond the popups and
// the player's data: the screens and views it leads to, the free-energy
// request and the rejoin of an interrupted match. `AppMainMenuHost` is the
// program's; tests give their own.
class MainMenuHost {
public:
    // Where the menu's controls lead.
    enum class Target {
        FindOpponent,      // the 1-on-1 matchmaking screen
        FindOpponentPlus,  // the 1-on-1 Plus matchmaking screen
        Tutorial,          // the tutorial match
        Friends,
        Tournaments,       // the league screen; the argument is the player's league
        Leaderboard,
        Shop,
        GoldShop,
        EnergyShop,
        CueShop,
        Settings,
        OwnProfile,
        PersonalData,      // the account popup on its personal-information tab
        Chat,
        Telegram,
    };
    static const char* targetName(Target target);

    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;

    virtual ~MainMenuHost() = default;

    // Opens the target; false when nothing could be opened (the control
    // that turned itself off for the switch turns on again).
    virtual bool open(Target target, int argument = 0) = 0;
    // The news popup, inside the given screen so that it leaves and comes back with it.
    virtual void showNews(const std::shared_ptr<platform::Container>& inside) = 0;
    // Closes the own profile popup at once, when one is open.
    virtual void closeOwnProfile() = 0;
    // Shows the expired-cue card for that cue: modal as a popup, else as a
    // banner inside the given screen that takes no back key. Answers the card.
    virtual std::shared_ptr<platform::DisplayObject> showExpiredCue(std::int32_t cueId, bool modal,
                                                                    const std::shared_ptr<platform::Container>& inside) = 0;
    virtual void removeExpiredCue(const std::shared_ptr<platform::DisplayObject>& card) = 0;
    // True while an expired-cue card is shown.
    virtual bool expiredCueShown() = 0;

    // "/getFreeEnergy".
    virtual void requestFreeEnergy(OnData onData, OnFail onFail) = 0;

    // The rejoin record when one at most 20 minutes old is saved.
    virtual std::optional<AutoRejoinData> savedRejoin() = 0;
    virtual void clearRejoin() = 0;
    // Rejoins that room; onFail runs when the rejoin fails.
    virtual void rejoin(const std::string& roomName, std::int32_t matchType, std::function<void()> onFail) = 0;

    // Closes every live room connection.
    virtual void leaveRooms() = 0;
};
