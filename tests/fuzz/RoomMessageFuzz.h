/*
 * Feeds the same bytes first to the separate readers of room input, then, as messages, to a
 * running match. Handlers registered on StubRoom are called by deliver, and the clock moves only
 * when run advances it, so an input replays in the same order. The game sits in an inner block and
 * is destroyed before the room and clock it uses.
 */
#pragma once
// Drives one online match with room messages made from raw bytes: the input
// is cut at 0x1E into messages; a message's first byte picks its type and the
// rest is cut at 0x1F into arguments, each argument's first byte picking its
// kind (int, number, bool, text). Every message goes through the match's room
// handler, one frame of the match's clock after each. Nothing may crash.
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/RemoteMessage.h"
#include "billiard/multi/ShotReportReader.h"
#include "billiard/multi/TurnData.h"
#include "billiard/multi/WorldSnapshot.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "data/model/PublicUserDataModel.h"
#include "platform/anim/FrameClock.h"

namespace roomfuzz {

class StubRoom : public IMatchRoom {
public:
    bool connected = true;
    std::map<HandlerId, Handler> handlers;
    HandlerId next = 1;
    int sent = 0;
    bool isConnected() const override { return connected; }
    // Silence never counts as a lost connection here, whatever limit is asked for.
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void sendMessage(const MatchRoomMessage&) override { ++sent; }
    HandlerId addAnyMessageHandler(Handler h) override {
        // Ids count up from 1 and aren't reused, so a stale id can't remove a later handler.
        handlers[next] = std::move(h);
        return next++;
    }
    void removeMessageHandler(HandlerId id) override { handlers.erase(id); }
    // Only the flag changes: handlers still registered keep receiving what deliver passes on.
    void leaveCurrentRoom() override { connected = false; }
    void deliver(const MatchRoomMessage& m) {
        // The ids are copied first because a handler may add or remove handlers while it runs. One
        // removed before its turn is skipped by the lookup; one added waits for the next message.
        std::vector<HandlerId> ids;
        for (const auto& [id, h] : handlers) ids.push_back(id);
        for (auto id : ids)
            if (auto it = handlers.find(id); it != handlers.end()) {
                // A copy, so a handler that removes itself isn't destroyed while still running.
                auto h = it->second;
                h(m);
            }
    }
};

// The order matters: a type byte is taken modulo 12, so 'A' (65) gives index 5, OPPONENT_STATUS.
// Reordering changes what existing inputs mean.
inline const std::array<const char*, 12>& types() {
    static const std::array<const char*, 12> t = {
        RemoteMessage::TURN_START,     RemoteMessage::WORLD_UPDATE,    RemoteMessage::PRE_SHOT_MOVIE,
        RemoteMessage::POCKET_SELECTED, RemoteMessage::MATCH_OVER,      RemoteMessage::OPPONENT_STATUS,
        RemoteMessage::MATCH_START,    RemoteMessage::CHAT,            RemoteMessage::PING,
        RemoteMessage::WELCOME,        RemoteMessage::SHOT_END_REPORT, "unknown"};
    return t;
}

inline std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    // Runs one step past the end to emit the last piece, so an empty input gives one empty piece.
    // The pieces are views into the caller's bytes.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(from, i - from));
            from = i + 1;
        }
    return out;
}

inline MatchRoomMessage makeMessage(std::string_view bytes) {
    MatchRoomMessage m(types()[static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]) % types().size()]);
    // Without this return, a lone type byte would gain one empty text argument from split.
    if (bytes.size() <= 1) return m;
    for (std::string_view a : split(bytes.substr(1), '\x1f')) {
        const int kind = a.empty() ? 3 : static_cast<unsigned char>(a[0]) % 4;
        const std::string_view rest = a.empty() ? a : a.substr(1);
        std::uint32_t u = 0;
        // Unsigned, so long arguments wrap instead of overflowing. "12" gives 49 * 31 + 50 = 1569.
        for (char c : rest) u = u * 31u + static_cast<unsigned char>(c);
        const auto v = static_cast<std::int32_t>(u);
        switch (kind) {
            case 0: m.add(static_cast<std::int32_t>(v)); break;
            case 1: {
                double d = 0;
                // Eight bytes or more are taken as the raw bits of a double, which makes NaN and
                // infinities reachable; fewer give the hash divided by 7.
                if (rest.size() >= sizeof d) std::memcpy(&d, rest.data(), sizeof d);
                else d = static_cast<double>(v) / 7;
                m.add(d);
                break;
            }
            case 2: m.add(!rest.empty() && (rest[0] & 1)); break;
            default: m.add(std::string(rest)); break;
        }
    }
    return m;
}

// Every reader of room input on its own, then the whole match.
inline void run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)TurnData::fromJson(text);
    (void)WorldSnapshot::fromJson(text);
    (void)MatchEndData::fromJSON(text);
    (void)RemotePlayerController::readBatch(text);
    (void)ShotReportReader::read(text);

    OnlineMatch::install();
    platform::FrameClock clock;
    auto room = std::make_shared<StubRoom>();
    {
        PoolGame game({}, clock);
        PoolGameInitParams params;
        params.matchRoom = room;
        params.unlockHonors = false;
        // The first byte also takes part in the first message: 'A' is odd, so player2 becomes the
        // network side.
        const bool localFirst = size == 0 || (data[0] & 1);
        for (auto* p : {&params.player1, &params.player2}) (*p)->userData = std::make_shared<PublicUserDataModel>();
        (localFirst ? params.player2 : params.player1)->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
        game.initialize(params);
        game.startGame();
        int count = 0;
        for (std::string_view bytes : split(text, '\x1e')) {
            // Delivers 64 messages at most, which bounds the time one input can take.
            if (++count > 64) break;
            room->deliver(makeMessage(bytes));
            clock.advanceTime(1.0 / 60);
        }
        // Half a second more, so that what the last messages started can play on while the game
        // exists.
        for (int i = 0; i < 30; ++i) clock.advanceTime(1.0 / 60);
    }
}

} // namespace roomfuzz
