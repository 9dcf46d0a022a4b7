// The leaderboard scrolled through 500 rows: 25 pages of 20 players shown,
// the player's own row pinned, and the list moved down a row's height every
// frame and back, each frame drawn through the headless renderer (CPU time
// and draw calls). The pictures are the packaged ones, as in the game.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ViewBench.h"
#include "data/model/PublicUserDataModel.h"
#include "ui/leaderboard/LeaderBoardScreen.h"

namespace {

// Answers every page at once with 20 consecutive positions.
struct PagesHost : LeaderBoardHost {
    void getLeaderboard(int page, OnData onData, OnFail) override {
        nlohmann::json lb = nlohmann::json::array();
        for (int p = (page - 1) * 20 + 1; p <= page * 20; ++p)
            lb.push_back({{"id", p}, {"u", "player" + std::to_string(p * 7919 % 100000)}, {"a", p % 26},
                          {"cp", 9999 - p * 19}, {"p", p}});
        onData({{"me", {{"id", 300}, {"u", "me"}, {"a", 3}, {"cp", 4000}, {"p", 300}}}, {"lb", lb}});
    }
    void getUserPublicProfile(std::uint32_t, OnData, OnFail) override {}
    void showPublicProfile(const std::shared_ptr<PublicUserDataModel>&) override {}
    void showProfileError(const ServerError&) override {}
    void open(MainMenuHost::Target) override {}
    void goBack() override {}
};

struct Scene : viewbench::Scene {
    Scene()
        : viewbench::Scene({"assets-preload", "assets/ui", "assets/avatars", "assets/icons", "assets/currency", "assets/hud",
                            "assets/shop", "assets-en"},
                           900) {
        screen = std::make_shared<LeaderBoardScreen>(std::make_shared<PagesHost>());
        layers.screens->addChild(screen);
        screen->initialize();
        screen->onStageResize();
        for (int page = 2; page <= 25; ++page) screen->loadNextPortionOfUsers();
        settle(60);
    }
    std::shared_ptr<LeaderBoardScreen> screen;
};

} // namespace

static void BM_LeaderboardScrollFrame(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    auto& list = *s.screen->list();
    viewbench::Steps steps(list, 86);
    s.timeFrames(state, [&] { steps.next(list); });
    state.counters["rows"] = static_cast<double>(s.screen->rowCount());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["renderers"] = list.renderersCreated();
    // The pictures a row draws, all from the packaged folders (0: none stands in for a missing one).
    state.counters["missingPictures"] = viewbench::missingPictures(
        {"popup_bg", "cups_bg", "leaderboard-myrow-bg", "leaderboard-vs-1", "leaderboard-vs-2", "avatar-1", "avatar-25",
         "cup-small", "back-btn", "chat-btn"});
}
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
