// CPU cost of the online match's room traffic on the watching phone:
// decoding and applying one turn's messages (turn start with its world and
// the frame that starts the turn, a world update after a drag, three aiming
// batches), and replaying one recorded aiming batch of sixty frames.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/RemoteMessage.h"
#include "billiard/multi/WorldSnapshot.h"
#include "billiard/world/ball/Ball.h"
#include "data/model/PublicUserDataModel.h"

namespace {

class Room : public IMatchRoom {
public:
    std::map<HandlerId, Handler> handlers;
    bool isConnected() const override { return true; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void sendMessage(const MatchRoomMessage&) override {}
    HandlerId addAnyMessageHandler(Handler h) override {
        // There is a single slot under id 1: a second registration replaces the first, and removal
        // clears it whatever id is passed.
        handlers[1] = std::move(h);
        return 1;
    }
    void removeMessageHandler(HandlerId) override { handlers.clear(); }
    void leaveCurrentRoom() override {}
    void deliver(const MatchRoomMessage& m) {
        for (auto& [id, h] : handlers) h(m);
    }
};

// A match on the watching phone (the local player is player 2).
struct Watcher {
    // Declared before the game, which is constructed with this clock, so the clock is destroyed
    // after it.
    platform::FrameClock clock;
    std::shared_ptr<Room> room = std::make_shared<Room>();
    std::unique_ptr<PoolGame> game;
    Watcher() {
        OnlineMatch::install();
        game = std::make_unique<PoolGame>(PoolGameServices{}, clock);
        PoolGameInitParams p;
        p.matchRoom = room;
        p.unlockHonors = false;
        p.player1->userData = std::make_shared<PublicUserDataModel>();
        p.player2->userData = std::make_shared<PublicUserDataModel>();
        p.player1->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
        game->initialize(p);
        game->startGame();
    }
    // Relies on player 1 having the network control type set above; the reference cast throws
    // std::bad_cast for a controller of another type.
    RemotePlayerController& opponent() { return dynamic_cast<RemotePlayerController&>(game->player1().ctrl()); }
};

std::string snapshotText(const PoolGame& g) { return WorldSnapshot::make(g).toString(); }

std::string batch(int from) {
    nlohmann::json a = nlohmann::json::array(), dm = nlohmann::json::array();
    // Sixty values rising by one: batch(100) holds 100 to 159. The loop below adds twenty triples,
    // 60 numbers in all, to "dm".
    for (int i = 0; i < 60; ++i) a.push_back(from + i);
    for (int i = 0; i < 20; ++i) {
        dm.push_back(7.5 + i * 0.01);
        dm.push_back(10.25);
        dm.push_back(-2);
    }
    return nlohmann::json{{"a", a}, {"p", {0, -59}}, {"dm", dm}, {"spin", {0.0, 0.0}}}.dump();
}

void BM_OnlineTurnMessages(benchmark::State& state) {
    Log::setSink([](const std::string&) {});
    Watcher w;
    // Taken once, outside the loop, so the cost of writing the snapshot is not measured, only that
    // of reading it.
    const std::string world = snapshotText(*w.game);
    const std::string movies[3] = {batch(100), batch(200), batch(300)};
    std::uint32_t n = 1;
    for (auto _ : state) {
        // n++ gives each iteration's turn a number of its own (1, 2, 3 and so on), so no turn
        // start repeats the previous one.
        const nlohmann::json turn = {{"n", n++}, {"p", 0}, {"type", 1}, {"time", 30}, {"open", true},
                                     {"reqp", false}, {"spot", {0}}, {"faul", 3}, {"gb1", nlohmann::json::array()},
                                     {"gb2", nlohmann::json::array()}, {"legal", {0, 1, 2}}};
        w.room->deliver(MatchRoomMessage(RemoteMessage::TURN_START)
                            .add(turn.dump())
                            .add(world)
                            .add(R"({"timeTurnsTotal1":100})")
                            .add(std::int32_t{30}));
        // The turn starts one frame on; the shooter's messages come after it.
        w.clock.advanceTime(1.0 / 60);
        w.room->deliver(MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(world));
        for (const auto& m : movies) w.room->deliver(MatchRoomMessage(RemoteMessage::PRE_SHOT_MOVIE).add(m).add(false));
        // The waiting replay is dropped at the next turn.
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OnlineTurnMessages);

void BM_ReplayAimingBatch(benchmark::State& state) {
    Log::setSink([](const std::string&) {});
    Watcher w;
    const nlohmann::json turn = {{"n", 1}, {"p", 0}, {"type", 1}, {"time", 30}, {"legal", {1, 2}}};
    w.room->deliver(MatchRoomMessage(RemoteMessage::TURN_START).add(turn.dump()).add("{}").add("{}").add(std::int32_t{30}));
    // Lets the turn begin on the clock before the controller is fetched and fed.
    for (int i = 0; i < 3; ++i) w.clock.advanceTime(1.0 / 60);
    RemotePlayerController& r = w.opponent();
    // Parsed once before timing, so the loop measures replay alone. The result is dereferenced
    // below, so the batch text must be readable.
    const auto parsed = RemotePlayerController::readBatch(batch(100));
    for (auto _ : state) {
        r.onPreShotMovieReceived(*parsed);
        // Advances the controller directly instead of the clock, which leaves the rest of the
        // game's frame work out of the figure.
        for (int f = 0; f < 60; ++f) r.advanceTime(1.0 / 60);
    }
    // Counts frames, not batches: ten iterations report 600 items, while the time per iteration
    // still covers a whole batch.
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ReplayAimingBatch);

} // namespace

BENCHMARK_MAIN();
