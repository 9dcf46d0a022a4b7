// What the services' referee (tools/referee) costs per shot: one request line
// read, the shot played from the room's table with the game's own match
// controller and world, the answer line written. The break at full power is
// the longest shot a match plays; the others are shots of a match under way.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ShotReferee.h"

namespace {

const char* const BREAK_TURN =
    R"({"n":1,"p":0,"type":2,"time":35,"open":true,"reqp":false,"spot":[0],"faul":-1,"gb1":[],"gb2":[],"legal":[0,1,2]})";
const char* const IN_HAND_TURN =
    R"({"n":2,"p":1,"type":1,"time":35,"open":true,"reqp":false,"spot":[0],"faul":3,"gb1":[],"gb2":[],"legal":[0,1,2]})";
const char* const NORMAL_TURN =
    R"({"n":3,"p":1,"type":0,"time":35,"open":true,"reqp":false,"spot":[],"faul":-1,"gb1":[],"gb2":[],"legal":[0,1,2]})";
// A table after a break: the cue ball in a pocket (SPREAD) or back on the table (PLAYING),
// the rest spread.
const char* const SPREAD =
    R"({"bxy":[-616,-292,-122,250,592,-9,278,46,-32,-287,-2,96,140,-244,387,-17,293,4,-10,-78,181,-87,241,63,368,49,423,-7,417,276,487,124],"bip":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";
const char* const PLAYING =
    R"({"bxy":[-200,0,-122,250,592,-9,278,46,-32,-287,-2,96,140,-244,387,-17,293,4,-10,-78,181,-87,241,63,368,49,423,-7,417,276,487,124],"bip":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";

std::string line(const char* turn, const char* world, int angle, int power, double sx, double sy, const char* cue) {
    nlohmann::json r = {{"seed", 1234567}, {"turn", nlohmann::json::parse(turn)},
                        {"world", world ? nlohmann::json::parse(world) : nlohmann::json()},
                        {"cue", cue ? nlohmann::json::parse(cue) : nlohmann::json()}, {"pocket", -1},
                        {"movie", nlohmann::json{{"a", {angle}}, {"p", {power}}, {"spin", {sx, sy}}, {"shot", 1}}.dump()},
                        {"cues", {{10, 10}, {3, 2}}}};
    return r.dump();
}

void run(benchmark::State& state, const std::string& request) {
    ShotReferee referee;
    int steps = 0;
    for (auto _ : state) {
        const std::string answer = referee.answerLine(request);
        benchmark::DoNotOptimize(answer.data());
        state.PauseTiming();
        const auto a = nlohmann::json::parse(answer);
        if (!a.contains("steps")) {
            state.SkipWithError(answer.c_str());
            break;
        }
        steps = a["steps"].get<int>();
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
}

void BM_RefereeBreakFullPower(benchmark::State& state) {
    run(state, line(BREAK_TURN, nullptr, 0, 999, 0, 0, "[-320,0]"));
}
void BM_RefereeBreakWithSpin(benchmark::State& state) {
    run(state, line(BREAK_TURN, nullptr, 30, 999, 1, -1, "[-320,10]"));
}
void BM_RefereeBallInHand(benchmark::State& state) {
    run(state, line(IN_HAND_TURN, SPREAD, 2500, 600, 0.4, 0.5, "[-200,20]"));
}
void BM_RefereeSoftShot(benchmark::State& state) {
    run(state, line(NORMAL_TURN, PLAYING, 7400, 150, 0, 0, nullptr));
}

} // namespace

BENCHMARK(BM_RefereeBreakFullPower)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefereeBreakWithSpin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefereeBallInHand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefereeSoftShot)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
