// The back-end client: what one answer costs on the client (the envelope
// checks, then the user object applied to the player's record), and how many
// requests a second the whole pipeline (form, libcurl, loopback, the local
// stand-in, envelope) completes, one at a time and with several in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "Log.h"
#include "data/model/UserDataModel.h"
#include "data/remote/DataLoader.h"
#include "data/remote/HttpClientTransport.h"
#include "data/remote/ServerDataController.h"
#include "e2e/StandIn.h"

namespace {

// An app-init answer of a player with a full friends club and history.
std::string appInitAnswer(int friends) {
    nlohmann::json ud = {{"id", 4711},  {"u", "player"}, {"a", 3},   {"l", 12},  {"x", 5400}, {"xl", 6000},
                         {"cp", 420},   {"g", 1234},     {"e", 17},  {"cc", 2},  {"fet", 3600}};
    ud["c"] = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i) ud["c"].push_back({{"id", i}, {"c", i * 3}});
    ud["h"] = nlohmann::json::array();
    for (int i = 1; i <= 20; ++i) ud["h"].push_back({{"id", i}, {"c", i % 4 + 1}});
    nlohmann::json f = nlohmann::json::array();
    for (int i = 0; i < friends; ++i) f.push_back({{"id", 1000 + i}, {"u", "friend" + std::to_string(i)}, {"a", i % 7}, {"l", i % 30}, {"cp", i * 11}});
    nlohmann::json d = {{"ud", ud}, {"fc", {{"ft", 1700000000}, {"f", f}, {"p", nlohmann::json::array()}, {"s", nlohmann::json::array()}}},
                        {"t", 1700000000}, {"h", nlohmann::json::array()}, {"nt", 1699990000}};
    return nlohmann::json{{"d", d}, {"v", 3.211}}.dump();
}

void BM_AnswerReadAndApply(benchmark::State& state) {
    const std::string text = appInitAnswer(static_cast<int>(state.range(0)));
    UserDataModel user;
    for (auto _ : state) {
        auto outcome = DataLoader::read(text);
        user.updateFromVO((*outcome.data)["ud"]);
        benchmark::DoNotOptimize(user.gold);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_AnswerReadAndApply)->Arg(0)->Arg(50)->Arg(200);

void BM_AnswerReadSmall(benchmark::State& state) {
    const std::string text = R"({"d":{"t":1700000000},"v":3.211})";
    for (auto _ : state) {
        auto outcome = DataLoader::read(text);
        benchmark::DoNotOptimize(outcome.data);
    }
}
BENCHMARK(BM_AnswerReadSmall);

void BM_AnswerReadErrorList(benchmark::State& state) {
    const std::string text = R"({"err":[{"id":7},{"id":-2,"t":3600,"txt":"reason"}],"v":3.211})";
    for (auto _ : state) {
        auto outcome = DataLoader::read(text);
        benchmark::DoNotOptimize(outcome.error);
    }
}
BENCHMARK(BM_AnswerReadErrorList);

// Requests completed per second against the local stand-in ("/getTime", which
// the stand-in answers without a database write), `range(0)` in flight.
void BM_LoopbackRequests(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("pl-bench-backend-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        StandIn standIn(dir);
        if (!standIn.running()) {
            state.SkipWithError(standIn.error().c_str());
            return;
        }
        auto options = HttpClientTransport::backendOptions();
        auto transport = std::make_shared<HttpClientTransport>(options);
        ServerDataController api(standIn.base(), transport,
                                 {[] {}, [] {}, [](double, const std::string&) {}, [](const std::string&) {}});
        const int inFlight = static_cast<int>(state.range(0));
        std::int64_t done = 0, failed = 0;
        std::function<void()> issue = [&] {
            api.getTime([&](const nlohmann::json&) { ++done; }, [&](const ServerError&) { ++failed; });
        };
        for (auto _ : state) {
            const std::int64_t target = done + failed + inFlight;
            for (int i = 0; i < inFlight; ++i) issue();
            while (done + failed < target) {
                transport->client().poll();
                if (done + failed < target) transport->client().waitForActivity(5);
            }
        }
        state.SetItemsProcessed(done);
        if (failed) state.SkipWithError("some requests failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoopbackRequests)->Arg(1)->Arg(16)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
