#pragma once
#include <functional>
#include <memory>

class MatchEndData;
class PublicUserDataModel;

// The views of other subsystems that the match screen and its HUD open: the
// public profile popup and the post-match sequence. Their owners fill these
// in when they are installed; an empty entry opens nothing (and the screen
// goes back at once after a finished match). Tests put doubles here.
struct MatchViews {
    // Shows the public profile popup of a player.
    std::function<void(const std::shared_ptr<PublicUserDataModel>&)> showPublicProfile;
    // `EndGameManager.makeAndShowView` with the result of an online match.
    std::function<void(const std::shared_ptr<MatchEndData>&)> makeAndShowView;

    // The process-wide entries.
    static MatchViews& current() {
        static MatchViews views;
        return views;
    }
};
