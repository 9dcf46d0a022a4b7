// One side of an online match, headless: with an account the test made, it
// enters the match room (a quick match through the lobby, a friendly match or
// a tournament pairing) and plays it with a scripted player. It prints:
//   seat 0|1                                     (0: player 1)
//   roomid ID                                    (the match room)
//   start N exact <every ball's state> snap <the table as a snapshot>  (at each turn start)
//   shot N exact <every ball's state, bit for bit>   (N: the turn number)
//   shot N own|shooter <the snapshot it reports to the room; "shooter" on
//                      the side whose turn it was>
//   room N <the world turn N started with, as a snapshot> (none for the first turn)
//   record N <the room's record of turn N>
//   shown N <what the side shows of turn N as it starts, in the record's terms, with the spin>
//   chose N <the spin the side's player chose for its shot of turn N>
//   played N <the spin the shot of turn N went with on this side>
//   dropped N / rejoined N shot|noshot          (with drop=N)
//   fuzzed N                                    (with fuzz=1: bad messages sent in turn N)
// and at the end "result win" or "result loss". Exit code 0 when the match
// ended; 1 on any failure (with a line on standard error).
//
// Usage: side PORT ROOM PLAYER_BASE TOKEN ID STORAGE_DIR [drop=N:shooter|watcher] [fuzz=1]
//   ROOM: quick:LOBBY | friendly:P1:P2 | tournament:P1:P2:LEAGUE:ROUND:MATCH
//   PLAYER_BASE: the scripted player plays with seed 2*BASE+1 as player 1, 2*BASE+2 as player 2
//   drop=N:ROLE (given to both sides): in turn N the side in that role, once the shot has
//           rolled for a few frames and the room holds it, has the services cut its connection, notices the lost
//           room, rejoins it and plays on; the other side holds its report of turn N until
//           the first has come back, so the rejoin finds that shot still under way
//   fuzz=1: in each of its own turns the side first sends malformed messages, and has the
//           services send malformed room messages to both sides
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "App.h"
#include "billiard/match/MatchHarness.h"
#include "billiard/match/ScriptedPlayer.h"
#include "billiard/multi/ShownTurn.h"
#include "billiard/multi/JoinerRoom.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/WorldSnapshot.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/FriendlyMatchJoiner.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/QuickMatchJoiner.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/playerio/TournamentMatchJoiner.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusService.h"
#include "platform/runtime/AppFolders.h"
#include "support/Polling.h"
#include "platform/json/JsonParse.h"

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

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// The match's room as the joiner gives it, noting each turn start's world and
// each report; a held report goes out once the opponent is back.
class WatchedRoom : public IMatchRoom {
public:
    explicit WatchedRoom(std::shared_ptr<IMatchRoom> inner) : inner_(std::move(inner)) {}
    const PoolGame* game = nullptr;
    std::vector<std::string> lines;  // printed by the frame loop
    int holdTurn = -1;

    bool isConnected() const override { return inner_->isConnected(); }
    bool timeSinceLastPingMoreThan(double s) const override { return inner_->timeSinceLastPingMoreThan(s); }
    void sendMessage(const MatchRoomMessage& m) override {
        if (m.type == "shotEndReport" && game && m.getString(1)) {
            const int turn = static_cast<int>(game->rules->turnNumber());
            const std::string n = std::to_string(turn);
            auto own = WorldSnapshot::fromJson(*m.getString(1));
            lines.push_back("shot " + n + " exact " + exactDigest(*game));
            lines.push_back("shot " + n + (game->isLocalTurn() ? " shooter " : " own ") + (own ? own->toString() : "-"));
            if (turn == holdTurn && !opponentReturned_) {
                held_ = m;
                return;
            }
        }
        inner_->sendMessage(m);
    }
    // Sent as is, past the match: the fuzzing.
    void sendRaw(const MatchRoomMessage& m) { inner_->sendMessage(m); }
    HandlerId addAnyMessageHandler(Handler h) override {
        return inner_->addAnyMessageHandler([this, h = std::move(h)](const MatchRoomMessage& m) {
            if (m.type == "turnStart" && m.getString(0) && m.getString(1) && *m.getString(1) != "{}") {
                auto world = WorldSnapshot::fromJson(*m.getString(1));
                auto turn = platform::parseJson(*m.getString(0)).value_or(nlohmann::json());
                const int n = turn.is_object() && turn.contains("n") && turn["n"].is_number_integer() ? turn["n"].get<int>() : -1;
                lines.push_back("room " + std::to_string(n) + " " + (world ? world->toString() : std::string("-")));
            }
            if (m.type == "turnStart" && m.getString(0)) {
                auto turn = nlohmann::json::parse(*m.getString(0), nullptr, false);
                if (turn.is_object() && turn.contains("n") && turn["n"].is_number_integer())
                    lines.push_back("record " + std::to_string(turn["n"].get<int>()) + " " + turn.dump());
            }
            if (m.type == "matchStart") {
                opponentReturned_ = true;
                if (held_) {
                    inner_->sendMessage(*held_);
                    held_.reset();
                }
            }
            h(m);
        });
    }
    void removeMessageHandler(HandlerId id) override { inner_->removeMessageHandler(id); }
    void leaveCurrentRoom() override { inner_->leaveCurrentRoom(); }

private:
    std::shared_ptr<IMatchRoom> inner_;
    std::optional<MatchRoomMessage> held_;
    bool opponentReturned_ = false;
};

// Messages a broken or hostile peer might send: every checked field wrong in
// turn, and random ones. None may reach the table or stop the match.
std::vector<MatchRoomMessage> badMessages(std::mt19937& rng) {
    auto snap = [](int coords, int flags) {
        nlohmann::json j;
        j["bxy"] = std::vector<int>(static_cast<std::size_t>(coords), 100);
        j["bip"] = std::vector<int>(static_cast<std::size_t>(flags), 0);
        return j.dump();
    };
    const std::string good = snap(32, 16);
    auto rep = [](const nlohmann::json& r) { return r.dump(); };
    const nlohmann::json okReport = {{"bpoc", nlohmann::json::array()}, {"ppoc", nlohmann::json::array()}, {"rail", 0}, {"con1", -1}};
    std::vector<MatchRoomMessage> out = {
        MatchRoomMessage("pocketSelected", {std::int32_t{6}}),
        MatchRoomMessage("pocketSelected", {std::int32_t{-1}}),
        MatchRoomMessage("pocketSelected", {std::string("2")}),
        MatchRoomMessage("worldUpdate", {snap(31, 16)}),
        MatchRoomMessage("worldUpdate", {snap(32, 15)}),
        MatchRoomMessage("worldUpdate", {std::string("{\"bxy\":[1e999],\"bip\":[]}")}),
        MatchRoomMessage("shotEndReport", {rep({{"bpoc", {16}}, {"ppoc", {0}}, {"rail", 0}, {"con1", 1}}), good}),
        MatchRoomMessage("shotEndReport", {rep({{"bpoc", {3}}, {"ppoc", {6}}, {"rail", 0}, {"con1", 1}}), good}),
        MatchRoomMessage("shotEndReport", {rep({{"bpoc", {3, 4}}, {"ppoc", {1}}, {"rail", 0}, {"con1", 1}}), good}),
        MatchRoomMessage("shotEndReport", {rep(okReport), snap(16, 32)}),
        MatchRoomMessage("turnStart", {rep({{"n", 99}, {"p", 2}, {"type", 3}}), good, std::string("{}"), std::int32_t{30}}),
        MatchRoomMessage("matchOver", {std::string("{}")}),
        MatchRoomMessage("preShotMovie", {std::string("{\"dm\":[1,2,3]}"), false}),
        MatchRoomMessage("preShotMovie", {std::string("{\"a\":[1e999]}"), false}),
        MatchRoomMessage("preShotMovie", {std::string("{\"a\":\"x\",\"p\":[1]}"), false}),
        MatchRoomMessage("preShotMovie", {std::string("{\"spin\":[1e999,0]}"), false}),
        MatchRoomMessage("preShotMovie", {std::string("not json"), false}),
        MatchRoomMessage("preShotMovie", {std::string("[]"), false}),
        MatchRoomMessage("preShotMovie", {std::int32_t{7}, false}),
        MatchRoomMessage("preShotMovie", {std::string("{}")}),
    };
    std::uniform_int_distribution<int> byte(0, 255), len(0, 40), kind(0, 3);
    for (int i = 0; i < 12; ++i) {
        std::string bytes;
        for (int k = len(rng); k > 0; --k) bytes.push_back(static_cast<char>(byte(rng)));
        out.emplace_back("preShotMovie", std::vector<MatchRoomMessage::Arg>{bytes, false});
        MatchRoomMessage m(i % 2 ? bytes.substr(0, 8) : "worldUpdate");
        for (int k = len(rng) % 4; k > 0; --k) {
            switch (kind(rng)) {
                case 0: m.add(std::int32_t{byte(rng) - 128}); break;
                case 1: m.add(static_cast<double>(byte(rng)) / 3.0); break;
                case 2: m.add(byte(rng) % 2 == 0); break;
                default: m.add(bytes);
            }
        }
        out.push_back(m);
    }
    return out;
}

// Messages a broken service might send a client, each checked field wrong in
// turn; the services pass them to every seat of the room.
std::vector<nlohmann::json> badRoomMessages() {
    const nlohmann::json none = "{}";
    std::vector<nlohmann::json> out;
    for (const char* record :
         {R"({"n":1,"p":2,"type":0})", R"({"n":1,"p":-1})", R"({"n":1,"type":3})", R"({"type":-1})", R"({"n":"x"})",
          R"({"spot":[16]})", R"({"spot":[-1]})", R"({"gb1":[16]})", R"({"gb2":[1.5]})", R"({"legal":[9]})",
          R"({"faul":"x"})", R"({"time":"x"})", R"({"open":"yes"})", "not json", "[]"})
        out.push_back({{"type", "turnStart"}, {"args", {record, none, none, 30}}});
    auto snap = [](int coords, int flags) {
        return nlohmann::json{{"bxy", std::vector<int>(static_cast<std::size_t>(coords), 64)},
                              {"bip", std::vector<int>(static_cast<std::size_t>(flags), 0)}}.dump();
    };
    for (const std::string& world : {snap(31, 16), snap(32, 15), snap(16, 32), std::string("{\"bxy\":[],\"bip\":[]}")})
        out.push_back({{"type", "worldUpdate"}, {"args", {world}}});
    for (const nlohmann::json& pocket : {nlohmann::json(6), nlohmann::json(-1), nlohmann::json("2"), nlohmann::json(2.5)})
        out.push_back({{"type", "pocketSelected"}, {"args", {pocket}}});
    for (const char* movie : {R"({"dm":[1,2,3]})", R"({"a":[1e999]})", R"({"p":"x"})", R"({"spin":[0]})", "[]", "{"})
        out.push_back({{"type", "preShotMovie"}, {"args", {movie, false}}});
    const std::string greeting = R"({"ud":{},"oppud":{},"common":{"table":9}})";
    out.push_back({{"type", "welcome"}, {"args", {greeting, true, 5}}});
    out.push_back({{"type", "rejoinWelcome"}, {"args", {greeting, true, "{}", "{}", "{}", 10, 5}}});
    out.push_back({{"type", "opponentStatus"}, {"args", {"x", "y"}}});
    out.push_back({{"type", "turnStart"}, {"args", nlohmann::json::array()}});
    out.push_back({{"type", "zz\u00ff"}, {"args", {1, true, "x"}}});
    return out;
}

struct Options {
    int adminPort = 0;
    std::string adminKey;
    int drop = -1;
    bool dropShooter = false;
    bool fuzz = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) return fail("usage: side PORT ROOM PLAYER_BASE TOKEN ID STORAGE_DIR [admin=PORT:KEY] [drop=N:ROLE] [fuzz=1]");
    const int port = std::atoi(argv[1]);
    const std::vector<std::string> room = split(argv[2], ':');
    const double playerBase = std::atof(argv[3]);
    const std::string token = argv[4];
    const auto id = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
    // Its own storage folder: the two sides share no file.
    platform::AppFolders::setStorageDir(argv[6]);
    Options opt;
    for (int i = 7; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("drop=", 0) == 0 && a.find(':') != std::string::npos) {
            opt.drop = std::atoi(a.c_str() + 5);
            opt.dropShooter = a.substr(a.find(':') + 1) == "shooter";
        } else if (a.rfind("admin=", 0) == 0 && a.find(':') != std::string::npos) {
            opt.adminPort = std::atoi(a.c_str() + 6);
            opt.adminKey = a.substr(a.find(':') + 1);
        } else if (a == "fuzz=1") {
            opt.fuzz = true;
        } else {
            return fail("unknown option " + a);
        }
    }
    // A hang guard only, in time and never in frames (a loaded machine runs
    // fewer frames a second): a wait still unfinished this long after it
    // began has failed. Twice the tests' own, so the test that started this
    // side reports a hang first.
    using Clock = std::chrono::steady_clock;
    const auto within = [](Clock::time_point since) { return Clock::now() - since < 2 * polling::HANG_GUARD; };

    App& app = App::_I_();
    platform::HttpOptions o;
    o.allowLoopbackHttp = true;
    auto http = std::make_shared<platform::HttpClient>(o);
    auto mp = std::make_shared<platform::ColyseusService>("http://127.0.0.1:" + std::to_string(port) + "/", http);
    app.playerio = std::make_shared<PlayerIOConnector>(mp, std::nullopt, [token] { return token; });
    app.user->userData()->id = id;
    app.user->userData()->username = "side" + std::to_string(id);
    app.config->appVersionAvailable = 3.211;
    // The catalogue the services serve, as a phone holds it after start-up: the
    // players' cues shoot with their values.
    {
        httplib::Client backend("127.0.0.1", port);
        auto r = backend.Post("/api/getConfig", "l=1", "application/x-www-form-urlencoded");
        auto answer = r && r->status == 200 ? platform::parseJson(r->body) : std::nullopt;
        if (!answer || !answer->contains("d")) {
            std::fprintf(stderr, "side: no configuration from the services\n");
            return 1;
        }
        app.config->updateFromVO((*answer)["d"]);
        if (app.config->standCues.empty()) {
            std::fprintf(stderr, "side: the configuration holds no cues\n");
            return 1;
        }
    }
    OnlineMatch::install();

    std::optional<MatchGameStart> start;
    bool refused = false;
    MatchJoiner::gameOpener() = [&](const MatchGameStart& s) { start = s; };
    auto onError = [&](const platform::ServiceError&) { refused = true; };
    auto welcomed = [&](std::shared_ptr<MatchJoiner> j, const MatchWelcome& w) {
        MatchGameStart s;
        s.joiner = std::move(j);
        s.welcome = w;
        start = s;
    };
    std::shared_ptr<MatchJoiner> joiner;
    if (room.size() == 2 && room[0] == "quick") {
        app.config->barrierOneVsOne = std::atoi(room[1].c_str());
        auto q = RoomConnector::create<QuickMatchJoiner>();
        joiner = q;
        q->findAndJoinQuickMatch(false, [&](const MatchWelcome& w) { welcomed(joiner, w); }, nullptr, onError);
    } else if (room.size() == 3 && room[0] == "friendly") {
        auto f = RoomConnector::create<FriendlyMatchJoiner>();
        joiner = f;
        f->joinFriendlyGameRoom(std::atoi(room[1].c_str()), std::atoi(room[2].c_str()),
                                [&](const MatchWelcome& w) { welcomed(joiner, w); }, onError);
    } else if (room.size() == 6 && room[0] == "tournament") {
        auto t = RoomConnector::create<TournamentMatchJoiner>();
        joiner = t;
        t->joinTournamentGameRoom(std::atoi(room[1].c_str()), std::atoi(room[2].c_str()), std::atoi(room[3].c_str()),
                                  std::atoi(room[4].c_str()), std::atoi(room[5].c_str()));
    } else {
        return fail("unknown room " + std::string(argv[2]));
    }
    for (const auto since = Clock::now(); within(since) && !start && !refused;) {
        mp->poll();
        http->waitForActivity(2);
    }
    if (!start) return fail("no match found");
    const std::string roomId = joiner->params().roomId;
    const std::int32_t matchType = joiner->params().matchType;
    const bool isPlayer1 = start->welcome.isPlayer1;
    std::printf("seat %d\nroomid %s\n", isPlayer1 ? 0 : 1, roomId.c_str());

    std::shared_ptr<WatchedRoom> watched;
    std::unique_ptr<MatchHarness> harness;
    // A match built from what a joiner hands over: the greeting, and on a
    // rejoin the catch-up.
    auto build = [&](const MatchGameStart& s) {
        watched = std::make_shared<WatchedRoom>(std::make_shared<JoinerRoom>(s.joiner));
        harness = std::make_unique<MatchHarness>(false, s.welcome.seed, [&](PoolGameInitParams& params, PoolGameServices& services) {
            services.config = app.config;
            auto made = PoolGameInitParams::makeDefaultForMultiplayer(s.joiner, s.welcome.ud, s.welcome.oppud,
                                                                      s.welcome.table, s.welcome.isPlayer1, nullptr);
            params = *made;
            params.matchRoom = watched;
            params.unlockHonors = false;
            if (s.catchup)
                params.setCatchupData(s.catchup->jsonWorld, s.catchup->jsonTurn, s.catchup->jsonShot,
                                      s.catchup->turnTimeLeft);
        });
        watched->game = harness->game.get();
        PoolGame* g = harness->game.get();
        g->callbacks.onTurnStarted.add([g, w = watched.get()] {
            w->lines.push_back("start " + std::to_string(g->rules->turnNumber()) + " exact " + exactDigest(*g) +
                               " snap " + WorldSnapshot::make(*g).toString());
            w->lines.push_back("shown " + std::to_string(g->rules->turnNumber()) + " " + shownTurn(*g).dump());
        });
    };
    build(*start);

    ScriptedPlayer player(playerBase * 2 + 1 + (isPlayer1 ? 0 : 1));
    std::mt19937 rng(static_cast<unsigned>(id));
    unsigned actedTurn = ~0u, fuzzedTurn = ~0u;
    int rolling = 0;
    bool dropped = false, roleKnown = false, dropper = false, wasRolling = false;
    auto spinText = [](const platform::Vec2& v) { return nlohmann::json{v.x, v.y}.dump(); };
    auto flush = [&] {
        for (const auto& l : watched->lines) std::printf("%s\n", l.c_str());
        watched->lines.clear();
    };
    // The test switches, on their own port with their key.
    httplib::Client admin("127.0.0.1", opt.adminPort);
    admin.set_default_headers({{"Authorization", "Bearer " + opt.adminKey}});
    for (const auto since = Clock::now(); within(since) && !harness->game->phase().isGameOver();) {
        PoolGame& game = *harness->game;
        mp->poll();
        // The application's clock, as a client's frame runs it: room
        // messages that came before the match listened reach it on it.
        platform::FrameClock::main().advanceTime(MatchHarness::FRAME);
        harness->clock.advanceTime(MatchHarness::FRAME);
        flush();
        if (game.phase().isOngoingShot() && !wasRolling)
            std::printf("played %u %s\n", game.rules->turnNumber(), spinText(game.currentPlayer().ctrl().SPIN()).c_str());
        wasRolling = game.phase().isOngoingShot();
        if (!dropped && opt.drop >= 0 && static_cast<int>(game.rules->turnNumber()) == opt.drop) {
            if (!roleKnown) {
                roleKnown = true;
                dropper = game.isLocalTurn() == opt.dropShooter;
                if (!dropper) watched->holdTurn = opt.drop;
            }
            if (!dropper) dropped = true;
        }
        if (!dropped && dropper && static_cast<int>(game.rules->turnNumber()) == opt.drop) {
            rolling = game.phase().isOngoingShot() ? rolling + 1 : 0;
            // Only once the room holds the shot (the batch that played it has arrived).
            auto roomHasShot = [&] {
                auto r = admin.Post("/admin/rooms/turn", nlohmann::json{{"roomKey", roomId}}.dump(), "application/json");
                auto t = r ? platform::parseJson(r->body).value_or(nlohmann::json()) : nlohmann::json();
                return t.is_object() && t.value("n", -1) == opt.drop && t.value("shotPlayed", false);
            };
            if (rolling >= 10 && roomHasShot()) {
                dropped = true;
                auto r = admin.Post("/admin/rooms/drop", nlohmann::json{{"id", id}}.dump(), "application/json");
                if (!r || r->status != 200) return fail("the services did not drop the room");
                std::printf("dropped %u\n", game.rules->turnNumber());
                // The match notices the lost room on its own.
                for (const auto since2 = Clock::now(); within(since2) && &game.phase() != &PoolGamePhase::ERROR;) {
                    mp->poll();
                    harness->clock.advanceTime(MatchHarness::FRAME);
                    http->waitForActivity(1);
                }
                if (&game.phase() != &PoolGamePhase::ERROR) return fail("the lost room went unnoticed");
                flush();
                harness.reset();
                RoomConnector::bucket().removeAll();
                start.reset();
                bool rejoinFailed = false;
                auto rejoiner = RoomConnector::create<AutoMatchRejoiner>();
                rejoiner->rejoin(roomId, matchType, [&](const platform::ServiceError&) { rejoinFailed = true; });
                for (const auto since2 = Clock::now(); within(since2) && !start && !rejoinFailed;) {
                    mp->poll();
                    http->waitForActivity(2);
                }
                if (!start || !start->catchup) return fail("the rejoin did not bring the match back");
                build(*start);
                std::printf("rejoined %u %s\n", harness->game->rules->turnNumber(),
                            start->catchup->jsonShot.size() > 2 ? "shot" : "noshot");
                continue;
            }
        }
        const bool waiting = game.phase().isAiming() || game.phase().isPocketSelect();
        if (waiting && game.isLocalTurn() && game.rules->turnNumber() != actedTurn) {
            if (opt.fuzz && game.rules->turnNumber() != fuzzedTurn) {
                fuzzedTurn = game.rules->turnNumber();
                for (const auto& m : badMessages(rng)) watched->sendRaw(m);
                for (auto m : badRoomMessages()) {
                    m["roomKey"] = roomId;
                    auto r = admin.Post("/admin/rooms/send", m.dump(), "application/json");
                    if (!r || r->status != 200) return fail("the services did not pass on " + m.dump());
                }
                std::printf("fuzzed %u\n", fuzzedTurn);
            }
            actedTurn = game.rules->turnNumber();
            player.takeTurn(*harness);
            std::printf("chose %u %s\n", actedTurn, spinText(player.chosenSpin).c_str());
            if (game.phase().isOngoingShot()) {
                std::printf("played %u %s\n", actedTurn, spinText(game.currentPlayer().ctrl().SPIN()).c_str());
                wasRolling = true;
            }
        }
        http->waitForActivity(0);
    }
    flush();
    PoolGame& game = *harness->game;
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
