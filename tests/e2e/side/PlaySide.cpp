// One side of an online match, headless: signs a new guest up on the local
// services, finds a quick match in the given lobby, and plays it with a
// scripted player. At the end of every shot it prints its table, and for
// every turn start the world the room sent with it:
//   shot N exact <every ball's state, bit for bit>   (N: the turn number)
//   shot N own|shooter <the snapshot it reports to the room; "shooter" on
//                      the side whose turn it was>
//   room N <the world turn N started with, as a snapshot> (none for the first turn)
// and at the end "result win" or "result loss". Exit code 0 when the match
// ended; 1 on any failure (with a line on standard error).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "App.h"
#include "billiard/match/MatchHarness.h"
#include "billiard/match/ScriptedPlayer.h"
#include "billiard/multi/JoinerRoom.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/WorldSnapshot.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/QuickMatchJoiner.h"
#include "engine/playerio/RoomConnector.h"
#include "global/Config.h"
#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusService.h"
#include "platform/runtime/AppFolders.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "side: %s\n", why.c_str());
    return 1;
}

std::string exactDigest(const PoolGame& g) {
    std::string out;
    char buf[64];
    for (int i = 0; i < 16; ++i) {
        const Ball& b = g.ball(i);
        std::snprintf(buf, sizeof buf, "%d", b.isInPocket ? 1 : 0);
        out += buf;
        for (double v : {b.x(), b.y(), b.velocity().x, b.velocity().y}) {
            std::snprintf(buf, sizeof buf, ",%a", v);
            out += buf;
        }
        out += ';';
    }
    return out;
}

// The match's room as the joiner gives it, noting each turn start's world.
class WatchedRoom : public IMatchRoom {
public:
    explicit WatchedRoom(std::shared_ptr<IMatchRoom> inner) : inner_(std::move(inner)) {}
    const PoolGame* game = nullptr;
    std::vector<std::string> lines;  // printed by the frame loop

    bool isConnected() const override { return inner_->isConnected(); }
    bool timeSinceLastPingMoreThan(double s) const override { return inner_->timeSinceLastPingMoreThan(s); }
    void sendMessage(const MatchRoomMessage& m) override {
        if (m.type == "shotEndReport" && game && m.getString(1)) {
            const std::string n = std::to_string(game->rules->turnNumber());
            auto own = WorldSnapshot::fromJson(*m.getString(1));
            lines.push_back("shot " + n + " exact " + exactDigest(*game));
            lines.push_back("shot " + n + (game->isLocalTurn() ? " shooter " : " own ") + (own ? own->toString() : "-"));
        }
        inner_->sendMessage(m);
    }
    HandlerId addAnyMessageHandler(Handler h) override {
        return inner_->addAnyMessageHandler([this, h = std::move(h)](const MatchRoomMessage& m) {
            if (m.type == "turnStart" && m.getString(0) && m.getString(1) && *m.getString(1) != "{}") {
                auto world = WorldSnapshot::fromJson(*m.getString(1));
                auto turn = nlohmann::json::parse(*m.getString(0), nullptr, false);
                const int n = turn.is_object() && turn.contains("n") && turn["n"].is_number_integer() ? turn["n"].get<int>() : -1;
                lines.push_back("room " + std::to_string(n) + " " + (world ? world->toString() : std::string("-")));
            }
            h(m);
        });
    }
    void removeMessageHandler(HandlerId id) override { inner_->removeMessageHandler(id); }
    void leaveCurrentRoom() override { inner_->leaveCurrentRoom(); }

private:
    std::shared_ptr<IMatchRoom> inner_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) return fail("usage: side PORT LOBBY PLAYER_SEED DEVICE STORAGE_DIR");
    const int port = std::atoi(argv[1]);
    const int lobby = std::atoi(argv[2]);
    const double playerSeed = std::atof(argv[3]);
    const std::string device = argv[4];
    // Its own storage folder: the two sides share no file.
    platform::AppFolders::setStorageDir(argv[5]);
    // A hang guard only: a match that has not ended after this many frames failed.
    constexpr int MAX_LOOPS = 2'000'000;

    // A new guest account of its own.
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/api/registerGuest", "d=0&i=" + device, "application/x-www-form-urlencoded");
    if (!r) return fail("registerGuest unanswered");
    auto reg = nlohmann::json::parse(r->body, nullptr, false);
    if (!reg.is_object() || !reg.contains("d")) return fail("registerGuest refused: " + r->body);
    const std::string token = reg["d"].value("t", "");
    auto p = c.Post("/api/getUserPrivateProfile", "tkn=" + token, "application/x-www-form-urlencoded");
    auto me = p ? nlohmann::json::parse(p->body, nullptr, false) : nlohmann::json();
    if (!me.is_object() || !me.contains("d") || !me["d"].contains("id")) return fail("no profile");
    const auto id = me["d"]["id"].get<std::uint32_t>();

    App& app = App::_I_();
    platform::HttpOptions o;
    o.allowLoopbackHttp = true;
    auto http = std::make_shared<platform::HttpClient>(o);
    auto mp = std::make_shared<platform::ColyseusService>("http://127.0.0.1:" + std::to_string(port) + "/", http);
    app.playerio = std::make_shared<PlayerIOConnector>(mp, std::nullopt, [token] { return token; });
    app.user->userData()->id = id;
    app.user->userData()->username = device;
    app.config->appVersionAvailable = 3.211;
    app.config->barrierOneVsOne = lobby;
    OnlineMatch::install();

    auto joiner = RoomConnector::create<QuickMatchJoiner>();
    std::optional<MatchWelcome> welcome;
    bool refused = false;
    joiner->findAndJoinQuickMatch(false, [&](const MatchWelcome& w) { welcome = w; }, nullptr,
                                  [&](const platform::ServiceError&) { refused = true; });
    for (int i = 0; i < MAX_LOOPS && !welcome && !refused; ++i) {
        mp->poll();
        http->waitForActivity(2);
    }
    if (!welcome) return fail("no match found");

    auto room = std::make_shared<WatchedRoom>(std::make_shared<JoinerRoom>(joiner));
    auto harness = std::make_unique<MatchHarness>(false, welcome->seed, [&](PoolGameInitParams& params, PoolGameServices&) {
        auto made = PoolGameInitParams::makeDefaultForMultiplayer(joiner, welcome->ud, welcome->oppud, welcome->table,
                                                                  welcome->isPlayer1, nullptr);
        params = *made;
        params.matchRoom = room;
        params.unlockHonors = false;
    });
    PoolGame& game = *harness->game;
    room->game = &game;
    ScriptedPlayer player(playerSeed);
    unsigned actedTurn = ~0u;
    for (int i = 0; i < MAX_LOOPS && !game.phase().isGameOver(); ++i) {
        mp->poll();
        harness->clock.advanceTime(MatchHarness::FRAME);
        for (const auto& l : room->lines) std::printf("%s\n", l.c_str());
        room->lines.clear();
        const bool waiting = game.phase().isAiming() || game.phase().isPocketSelect();
        if (waiting && game.isLocalTurn() && game.rules->turnNumber() != actedTurn) {
            actedTurn = game.rules->turnNumber();
            player.takeTurn(*harness);
        }
        http->waitForActivity(0);
    }
    for (const auto& l : room->lines) std::printf("%s\n", l.c_str());
    room->lines.clear();
    if (!game.phase().isGameOver()) return fail("the match did not end");
    if (!game.matchEndParams) return fail("the match ended without a result");
    std::printf("result %s\n", game.matchEndParams->isWin ? "win" : "loss");
    std::fflush(stdout);
    harness.reset();
    RoomConnector::bucket().removeAll();
    for (int i = 0; i < 20; ++i) mp->poll();
    app.playerio.reset();
    return 0;
}
