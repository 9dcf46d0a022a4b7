// Fuzz target: the matchmaking screen and the disconnect screen's rejoin fed
// with room messages made from raw bytes, through a service in memory that
// admits every connection and join at once. The input is cut at 0x1E into
// messages; a message's first byte picks the room (the matchmaking screen's
// or the rejoiner's) and the type, the rest is cut at 0x1F into arguments,
// each argument's first byte picking its kind (int, number, bool, text), as in
// RoomMessageFuzz.h.
// One frame passes after each message. Nothing may crash.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppFuzz.h"
#include "RoomMessageFuzz.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "platform/display/Stage.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/screen/DisconnectedScreen.h"
#include "ui/screen/FindOpponentScreen.h"

namespace {

// A connection that goes nowhere: send() drops its message, and the two handlers are kept so that
// the fuzz loop can call them itself. disconnect() only clears the flag and doesn't call
// onDisconnect; that handler runs from the loop's "drop" case.
struct Room : platform::IRoomConnection {
    std::string id;
    bool isConnected = true;
    MessageHandler onMessage;
    DisconnectHandler onDisconnect;
    const std::string& roomId() const override { return id; }
    bool connected() const override { return isConnected; }
    void send(const platform::RoomMessage&) override {}
    void disconnect() override { isConnected = false; }
    void setMessageHandler(MessageHandler h) override { onMessage = std::move(h); }
    void setDisconnectHandler(DisconnectHandler h) override { onDisconnect = std::move(h); }
};

// One object plays both roles, so multiplayer() hands back itself. Rooms are added and not
// removed, which lets the loop send messages to a room its user has already left. The object store
// and the game requests abort, so a path that reaches them ends the run as a crash.
struct Client : platform::IServiceClient, platform::IMultiplayer {
    std::string user = "u12";
    std::vector<std::shared_ptr<Room>> rooms;
    const std::string& connectUserId() const override { return user; }
    platform::IMultiplayer& multiplayer() override { return *this; }
    platform::IObjectStore& bigDB() override { std::abort(); }
    platform::IGameRequests& gameRequests() override { std::abort(); }
    void setDevelopmentServer(const std::optional<std::string>&) override {}
    // The room enters the list before the callback runs, since the callback runs inside this call
    // and may join again; the newest room then still stands last.
    void join(const std::string& roomId, const platform::RoomJoined& ok) {
        auto r = std::make_shared<Room>();
        r->id = roomId;
        rooms.push_back(r);
        ok(r);
    }
    void createJoinRoom(const std::string& roomId, const std::string&, bool, const nlohmann::json&,
                        const nlohmann::json&, platform::RoomJoined ok, platform::ServiceFailed) override {
        join(roomId, ok);
    }
    void joinRoom(const std::string& roomId, const nlohmann::json&, platform::RoomJoined ok,
                  platform::ServiceFailed) override {
        join(roomId, ok);
    }
};

struct Service : platform::IMultiplayerService {
    std::shared_ptr<Client> client = std::make_shared<Client>();
    void authenticate(const std::string&, const std::string&, const std::string&, const std::string&,
                      platform::ServiceConnected ok, platform::ServiceFailed) override {
        ok(client);
    }
    void poll() override {}
};

// The loop picks an entry by half the head byte, modulo the length, so a new or moved entry
// changes what stored inputs mean. "drop" is no message type: the loop turns it into a lost
// connection. Head 17 gives 17 / 2 = 8, which is "drop".
const char* const TYPES[] = {"opponentFound", "retry",  "matchLocked", "welcome", "rejoinWelcome",
                             "opponentStatus", "matchOver", "ping", "drop"};

void addArgument(platform::RoomMessage& m, std::string_view a) {
    // An empty argument becomes an empty text. Otherwise the byte modulo 4 decides: '0' (48) gives
    // an int, '1' a number, '2' a bool and '3' a text.
    const int kind = a.empty() ? 3 : static_cast<unsigned char>(a[0]) % 4;
    const std::string_view rest = a.empty() ? a : a.substr(1);
    std::uint32_t u = 0;
    // Unsigned arithmetic wraps on long arguments, where a signed sum would be undefined.
    for (char c : rest) u = u * 31u + static_cast<unsigned char>(c);
    switch (kind) {
        case 0: m.add(static_cast<std::int32_t>(u)); break;
        case 1: {
            double d = static_cast<double>(static_cast<std::int32_t>(u)) / 7;
            // Eight or more bytes are taken as the raw bits of the double, which lets NaN,
            // infinities and huge values through. Fewer bytes keep the quotient: "11" leaves the
            // rest "1", so 49 / 7 = 7.
            if (rest.size() >= sizeof d) std::memcpy(&d, rest.data(), sizeof d);
            m.add(d);
            break;
        }
        case 2: m.add(!rest.empty() && (rest[0] & 1)); break;
        default: m.add(std::string(rest)); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        App& app = fuzz::freshApp();
        auto stage = platform::Stage::create(1280, 720);
        auto layer = platform::Container::create(), popups = platform::Container::create();
        stage->addChild(layer);
        stage->addChild(popups);
        UIManagers::setLayers(app, layer, popups, platform::Container::create());
        auto service = std::make_shared<Service>();
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("t"); });
        // Saved ahead of attempt() below, so the rejoin has a room name to work from.
        app.rejoin->save("Quick_r", 1);
        int games = 0;
        // No game is opened; the match's remote is disposed at once. The lambda holds games by
        // reference, so the hook must be cleared before this block ends.
        MatchScreenHooks::openGameScreen() = [&games](std::shared_ptr<PoolGameInitParams> p) {
            ++games;
            if (p && p->remoteOrNull) p->remoteOrNull->dispose();
        };
        MatchScreenHooks::showPostMatch() = [](const MatchEndData&, std::function<void()> removed) {
            if (removed) removed();
        };
        auto screens = ScreenController::instance();
        screens->open<FindOpponentScreen>(true);
        // A second screen stack entry of its own: the rejoin of the disconnect screen.
        auto disconnected = std::make_shared<DisconnectedScreen>();
        layer->addChild(disconnected);
        disconnected->initialize();
        disconnected->attempt();

        for (std::string_view raw : fuzz::split(fuzz::bytes(data, size), '\x1e')) {
            if (raw.empty()) continue;
            const auto head = static_cast<unsigned char>(raw[0]);
            // A reference, because handlers may join further rooms while the loop runs. The chosen
            // room is held by its own shared pointer, so growth of the vector can't invalidate it.
            auto& rooms = service->client->rooms;
            if (rooms.empty()) break;
            // Even heads go to the newest room, odd ones to an earlier one.
            auto room = rooms[(head & 1) ? (head / 2) % rooms.size() : rooms.size() - 1];
            const char* type = TYPES[(head / 2) % std::size(TYPES)];
            if (std::string_view(type) == "drop") {
                // Cleared first, so that the handler already sees connected() answer false.
                room->isConnected = false;
                if (auto h = room->onDisconnect) h();
            } else {
                platform::RoomMessage m(type);
                if (raw.size() > 1)
                    for (std::string_view a : fuzz::split(raw.substr(1), '\x1f')) addArgument(m, a);
                // The handler is copied before the call: it may replace or clear onMessage while
                // it runs, which would otherwise destroy the function being executed.
                if (auto h = room->onMessage) h(m);
            }
            // Four steps of 0.6 make 2.4 seconds per message, time for delayed calls and timers to
            // run between messages.
            for (int i = 0; i < 4; ++i) platform::FrameClock::main().advanceTime(0.6);
            // Bounds the work of an input that keeps causing new joins.
            if (rooms.size() > 64) break;
        }
        (void)games;
        // Screens go while the hooks are still set, as closing them may call one. The hooks are
        // static and outlive this block, so they are emptied before games is gone.
        screens->purge();
        disconnected->dispose();
        RoomConnector::bucket().removeAll();
        MatchScreenHooks::openGameScreen() = nullptr;
        MatchScreenHooks::showPostMatch() = nullptr;
    }
    // Called after the block, when the stage, layers and service held there have been released.
    fuzz::endApp();
    return 0;
}
