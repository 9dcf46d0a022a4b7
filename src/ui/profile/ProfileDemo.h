#pragma once
#include <memory>
#include <string>

#include "data/model/PublicUserDataModel.h"

// Sample players for the profile popups in the popups demo (and its
// screenshots and layout check): a few catalogue cues and honors, the local
// player's own record, and another player whose relation to the local
// player the friends list gives.
class ProfileDemo {
public:
    // The catalogue entries and the own record (a guest or registered).
    static void fill(bool guest);
    // Another player and the friends list that gives the relation
    // (0 none, 1 friend, 2 request sent by the player, 3 request sent to the player).
    static std::shared_ptr<PublicUserDataModel> otherPlayer(int relation);
};
