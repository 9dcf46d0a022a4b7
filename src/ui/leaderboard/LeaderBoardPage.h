#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

class PublicUserDataModel;

// One "/getLeaderboard" answer: the player's own record ("me", an empty one
// when absent or not an object) and the page's rows ("lb", in order; entries
// that are not objects are skipped, an absent or wrong-kind list gives none).
struct LeaderBoardPage {
    std::shared_ptr<PublicUserDataModel> me;
    std::vector<std::shared_ptr<PublicUserDataModel>> rows;

    static LeaderBoardPage read(const nlohmann::json& d);
};
