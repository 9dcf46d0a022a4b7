// The multiplayer client: the per-frame cost of polling an idle room, of
// decoding a "turnStart" with its records, and the round trip of a message
// through the local service on loopback (a chat line comes back to its writer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusProtocol.h"
#include "platform/multiplayer/ColyseusService.h"

namespace {
// Times an idle poll, a chat message's round trip and the decoding of one encoded frame. The first
// two share a fixture that is built on first use: it starts a local service process, signs in,
// joins a chat room and counts the chat lines that come back. Waiting there means polling in a
// loop until a condition holds or time runs out. The decoding case needs no process, since it
// encodes its frame once and decodes it in each iteration. The path helper comes before the
// service header so that the macro naming it is defined when that header is read.
std::string benchTestsDir() {
    std::string f = __FILE__;
    return f.substr(0, f.rfind('/')) + "/../tests";
}
} // namespace
#define TEST_SOURCE_DIR benchTestsDir()
#include "../tests/engine/playerio/ServiceProcess.h"
#include "platform/json/JsonParse.h"

namespace {

struct Live {
    // Members are released in reverse order, so the room, client and HTTP objects let go before
    // the process they talk to.
    ServiceProcess process;
    std::shared_ptr<platform::HttpClient> http;
    std::shared_ptr<platform::ColyseusService> mp;
    std::shared_ptr<platform::IServiceClient> client;
    std::shared_ptr<platform::IRoomConnection> room;
    int lines = 0;
    bool ok = false;

    bool pump(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls without sleeping, so a round trip is not rounded up to a sleep interval. After 30
        // seconds it gives up and returns false.
        while (std::chrono::steady_clock::now() < until) {
            mp->poll();
            if (done()) return true;
        }
        return false;
    }

    // One account alone in a chat room with a friend who is not there.
    Live() {
        // Every early return leaves ok false, which is what the benchmarks test before touching mp
        // or room.
        if (!process.start()) return;
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        http = std::make_shared<platform::HttpClient>(o);
        mp = std::make_shared<platform::ColyseusService>(process.base(), http);
        auto a = process.newAccount();
        auto b = process.newAccount();
        mp->authenticate("bench", "public", a.userId(), a.token, [&](auto c) { client = c; }, nullptr);
        if (!pump([&] { return client != nullptr; })) return;
        // The smaller id goes first, so ids 7 and 3 give ChatRoom_3_7 whichever account joins.
        const auto lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
        client->multiplayer().createJoinRoom(
            "ChatRoom_" + std::to_string(lo) + "_" + std::to_string(hi), "Chat", true, nlohmann::json::object(),
            nlohmann::json::object(), [&](auto r) { room = r; }, nullptr);
        if (!pump([&] { return room != nullptr; })) return;
        room->setMessageHandler([this](const platform::RoomMessage& m) {
            if (m.type == "chat") ++lines;
        });
        ok = true;
    }
};

Live& live() {
    static Live l;
    return l;
}

void BM_PollIdleRoom(benchmark::State& state) {
    Live& l = live();
    if (!l.ok) return state.SkipWithError("the local services did not start");
    for (auto _ : state) l.mp->poll();
}
BENCHMARK(BM_PollIdleRoom);

void BM_RoundTripThroughService(benchmark::State& state) {
    Live& l = live();
    if (!l.ok) return state.SkipWithError("the local services did not start");
    for (auto _ : state) {
        // Waiting for more than the count before sending makes lines from earlier iterations
        // irrelevant.
        const int before = l.lines;
        l.room->send(platform::RoomMessage("chat").add("round trip"));
        if (!l.pump([&] { return l.lines > before; })) return state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_RoundTripThroughService)->Unit(benchmark::kMicrosecond);

std::string turnStartFrame() {
    nlohmann::json balls = nlohmann::json::array();
    for (int i = 0; i < 16; ++i) balls.push_back({{"i", i}, {"x", 120.25 + i * 7.5}, {"y", 300.125 - i * 3.25}, {"p", false}});
    nlohmann::json world = {{"balls", balls}, {"cue", {{"x", 100.0}, {"y", 200.0}}}};
    nlohmann::json turn = {{"t", 1}, {"p", 0}, {"bih", false}, {"typ", 0}, {"fo", nlohmann::json::array()}};
    platform::RoomMessage m("turnStart");
    // The order matters: the decoding loop reads the turn from index 0 and the world from index 1.
    m.add(turn.dump()).add(world.dump()).add("{}").add(std::int32_t{30});
    return platform::colyseus::encodeServerRoomData(m);
}

void BM_DecodeTurnStart(benchmark::State& state) {
    const std::string frame = turnStartFrame();
    for (auto _ : state) {
        auto f = platform::colyseus::decodeFrame(frame);
        // Text that does not parse becomes a null JSON value, but the string itself must be
        // present because it is dereferenced.
        auto turn = platform::parseJson(*f.message.getString(0)).value_or(nlohmann::json());
        auto world = platform::parseJson(*f.message.getString(1)).value_or(nlohmann::json());
        benchmark::DoNotOptimize(turn);
        benchmark::DoNotOptimize(world);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_DecodeTurnStart);

} // namespace

BENCHMARK_MAIN();
