/*
 * Turns one answer into records. The player's own record is created before the first check, so
 * callers can dereference it even after a malformed answer, and each object in the list becomes a
 * fresh record.
 */
#include "ui/leaderboard/LeaderBoardPage.h"

#include "data/model/PublicUserDataModel.h"

LeaderBoardPage LeaderBoardPage::read(const nlohmann::json& d) {
    LeaderBoardPage page;
    page.me = std::make_shared<PublicUserDataModel>();
    if (!d.is_object()) return page;
    if (const auto me = d.find("me"); me != d.end() && me->is_object()) page.me->updateFromVO(*me);
    if (const auto lb = d.find("lb"); lb != d.end() && lb->is_array()) {
        for (const auto& entry : *lb) {
            if (!entry.is_object()) continue;
            auto row = std::make_shared<PublicUserDataModel>();
            row->updateFromVO(entry);
            page.rows.push_back(std::move(row));
        }
    }
    return page;
}
