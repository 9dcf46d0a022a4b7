// The cue shop's standard list scrolled through 40 rows: the player owns
// every other cue (depleted, in use or ready) and holds shards of the rest,
// so the rows show every state; the list moves down a row's height every
// frame and back, each frame drawn through the headless renderer (CPU time
// and draw calls). The pictures are the packaged ones, as in the game.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ViewBench.h"
#include "data/model/CueDataModel.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "ui/shop/cue/CueShopScreen.h"

namespace {

constexpr int ROWS = 40;

// Answers "/getUserCues" (on the next frame) with the player's cues.
struct CuesBackend : IHttpTransport {
    void postForm(const std::string&, const platform::HttpFields&, Callback done) override {
        nlohmann::json c = nlohmann::json::array(), csh = nlohmann::json::array();
        for (int id = 1; id <= ROWS; ++id) {
            if (id % 2) c.push_back({{"cid", id}, {"cc", id % 3 == 0 ? 0 : id % 7}});
            else csh.push_back({{"cid", id}, {"s", id % 5}});
        }
        const std::string body = nlohmann::json{{"v", 3.211}, {"d", {{"cc", 1}, {"c", c}, {"csh", csh}}}}.dump();
        platform::FrameClock::main().delayCall(
            [done, body] {
                platform::HttpResponse r;
                r.status = 200;
                r.body = body;
                done(r);
            },
            0);
    }
    void get(const std::string&, Callback) override {}
};

struct Scene : viewbench::Scene {
    Scene()
        : viewbench::Scene({"assets-preload", "assets/ui", "assets/hud", "assets/cues", "assets/pprofile", "assets/currency",
                            "assets/shop", "assets-en"},
                           900) {
        App& app = App::_I_();
        for (int id = 1; id <= ROWS; ++id) {
            CueDataModel c;
            c.id = static_cast<std::uint32_t>(id);
            c.name = "Cue " + std::to_string(id);
            c.force = id % 11, c.aim = (id * 3) % 11, c.spin = (id * 7) % 11, c.time = id % 6;
            c.charge = 10;
            c.rechargeCost = 5 + id;
            c.levelRequired = id;
            c.shardsNeeded = 10 + id;
            app.config->standCues.push_back(std::make_shared<const CueDataModel>(c));
        }
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", std::make_shared<CuesBackend>());
        app.api->setToken(std::string("bench"));
        screen = viewbench::openScreen<CueShopScreen>();
        settle(60);
    }
    std::shared_ptr<CueShopScreen> screen;
};

} // namespace

static void BM_CueShopScrollFrame(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    auto& list = *s.screen->standardList();
    viewbench::Steps steps(list, 121);
    const int most = s.timeFrames(state, [&] { steps.next(list); });
    state.counters["rows"] = static_cast<double>(list.itemCount());
    state.counters["owned"] = static_cast<double>(s.screen->cueRecord()->cues.size());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    state.counters["renderers"] = list.renderersCreated();
    // The pictures a row draws, all from the packaged folders (0: none stands in for a missing one).
    state.counters["missingPictures"] = viewbench::missingPictures(
        {"popup_bg", "cups_bg", "battery", "energy", "clock-small", "energy-small", "recharge-btn", "owned-btn", "use-btn",
         "cue-1", "cue-20", "cue-status-frame", "question", "back-btn"});
}
BENCHMARK(BM_CueShopScrollFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
