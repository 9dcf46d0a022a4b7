#pragma once
#include <functional>
#include <memory>

#include "billiard/PoolGameInitParams.h"
#include "billiard/multi/MatchEndData.h"

class LoadingIndicator;
struct MatchGameStart;

// How the online flows (matchmaking, rejoin, the disconnect screen) reach the
// screens around them: the game screen, the post-match sequence and the
// rejoiner's loading indicator. `install` puts the application's own in
// place; tests replace single entries.
class MatchScreenHooks {
public:
    using GameOpener = std::function<void(std::shared_ptr<PoolGameInitParams>)>;
    // Shows the result of a match; runs `resultViewRemoved` once the player
    // has closed its result view.
    using PostMatch = std::function<void(const MatchEndData&, std::function<void()> resultViewRemoved)>;

    static GameOpener& openGameScreen();
    static PostMatch& showPostMatch();

    // Wires the joiners' game opener, the rejoiner's indicator and its
    // match-over view to the screens.
    static void install();

    // The match set-up of a greeted online match (honors, catch-up and
    // total turn times applied).
    static std::shared_ptr<PoolGameInitParams> makeInitParams(const MatchGameStart& start);
    // The match ended while the player was away: darkens the current screen,
    // applies the result's user data and shows the post-match sequence over it.
    static void showMatchOverWhileAway(const std::string& resultJson);
};
