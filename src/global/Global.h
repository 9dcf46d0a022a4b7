#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Room types and room ids of the multiplayer service.
class Global {
public:
    static constexpr const char* ROOM_TYPE_QUICK_LOBBY = "QuickLobby";
    static constexpr const char* ROOM_TYPE_MATCH = "QuickMatch";
    static constexpr const char* ROOM_TYPE_FRIENDLY_MATCH = "FriendlyMatch";
    static constexpr const char* ROOM_TYPE_TOURNAMENT_MATCH = "TournamentMatch";
    static constexpr const char* ROOM_TYPE_CHAT = "Chat";

    // 1 and 4 quick match, 2 friendly, 3 tournament; none for anything else.
    static std::optional<std::string> getMatchRoomType(std::int32_t matchType);
    static std::string getRoomId_MatchFriendly(std::int64_t player1_id, std::int64_t player2_id);
    static std::string getRoomId_MatchTournament(std::int64_t matchId);
    // "lobby_v" + newest client version + "_" + the lobby name of the mode,
    // the cup barrier and the player's cups.
    static std::string getRoomId_Lobby(bool isOneVsOnePlus, double appVersionAvailable, std::int32_t barrier,
                                       std::int64_t cups);
    // The same from the configuration and the own user record.
    static std::string getRoomId_Lobby(bool isOneVsOnePlus);

    // A number in its shortest decimal form ("3.211", "4", "-0.5").
    static std::string shortestDecimal(double value);
};
