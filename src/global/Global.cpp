/*
 * Builds the room types and room ids under which clients meet. Clients that should share a room
 * must build the same id letter for letter, so a change to a prefix, a separator or the number
 * format moves them to another room. The lobby overload without data reads the App singleton,
 * whose user and config must already be set, and passes the values on to the other overload.
 */
#include "global/Global.h"

#include <charconv>
#include <cmath>

#include "App.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"

std::optional<std::string> Global::getMatchRoomType(std::int32_t matchType) {
    switch (matchType) {
    case 1:
    case 4: return std::string(ROOM_TYPE_MATCH);
    case 2: return std::string(ROOM_TYPE_FRIENDLY_MATCH);
    case 3: return std::string(ROOM_TYPE_TOURNAMENT_MATCH);
    default: return std::nullopt;
    }
}

// The order of the players counts: 7 and 9 give "Friendly_7_9", 9 and 7 give "Friendly_9_7".
std::string Global::getRoomId_MatchFriendly(std::int64_t player1_id, std::int64_t player2_id) {
    return "Friendly_" + std::to_string(player1_id) + "_" + std::to_string(player2_id);
}

std::string Global::getRoomId_MatchTournament(std::int64_t matchId) { return "TournamentMatch_" + std::to_string(matchId); }

std::string Global::shortestDecimal(double value) {
    if (!std::isfinite(value)) return "0";
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

// With version 3.211 and barrier 500, 500 cups give "lobby_v3.211_onevsone_above500" and 499 give
// "lobby_v3.211_onevsone_below500". A barrier of 0 or less gives the "below" name whatever the
// cups are, and the plus mode ignores both.
std::string Global::getRoomId_Lobby(bool isOneVsOnePlus, double appVersionAvailable, std::int32_t barrier,
                                    std::int64_t cups) {
    std::string name;
    if (isOneVsOnePlus) name = "onevsone_plus";
    else if (barrier > 0 && cups >= barrier) name = "onevsone_above" + std::to_string(barrier);
    else name = "onevsone_below" + std::to_string(barrier);
    return "lobby_v" + shortestDecimal(appVersionAvailable) + "_" + name;
}

std::string Global::getRoomId_Lobby(bool isOneVsOnePlus) {
    App& app = App::_I_();
    const auto& user = app.user->userData();
    // Without a user record the player counts as having 0 cups, which selects the "below" lobby
    // for a positive barrier.
    return getRoomId_Lobby(isOneVsOnePlus, app.config->appVersionAvailable, app.config->barrierOneVsOne,
                           user ? static_cast<std::int64_t>(user->cups) : 0);
}
