// The avatar shop's grid with every packaged avatar (25 cards, five rows of
// five), the player owning some of them: the grid moved along its whole
// height and back, a step a frame, each frame advancing the frame clock and
// drawn through the headless renderer (CPU time and draw calls, the last
// frame's and the most of any frame). The pictures are the packaged ones.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ViewBench.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "ui/shop/avatar/AvatarShopScreen.h"

namespace {

constexpr int AVATARS = 25;

// Answers the load at once with the avatars owned.
struct OwnedAnswer : IHttpTransport {
    void postForm(const std::string&, const platform::HttpFields&, Callback done) override {
        platform::HttpResponse r;
        r.status = 200;
        r.body = nlohmann::json{{"d", {{"al", {1, 2, 3, 7, 12}}}}}.dump();
        done(r);
    }
    void get(const std::string&, Callback done) override {
        platform::HttpResponse r;
        r.status = 404;
        done(r);
    }
};

struct Scene : viewbench::Scene {
    Scene() : viewbench::Scene(viewbench::avatarFolders(), 600) {
        App& app = App::_I_();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", std::make_shared<OwnedAnswer>());
        app.api->setToken(std::string("bench"));
        app.user->userData()->avatarID = 2;
        app.user->userData()->gold = 1250;
        for (int i = 1; i <= AVATARS; ++i)
            app.config->avatars.push_back(
                std::make_shared<const AvatarDataModel>(AvatarDataModel{static_cast<std::uint32_t>(i), 100 * i}));
        shop = viewbench::openScreen<AvatarShopScreen>();
        for (int i = 0; i < 60; ++i) frame();
    }
    std::shared_ptr<AvatarShopScreen> shop;
};

} // namespace

static void BM_AvatarGridScrolling(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    auto& grid = *s.shop->grid();
    viewbench::Sweep sweep;
    const int most = s.timeFrames(state, [&] { sweep.next(grid); });
    state.counters["cards"] = static_cast<double>(grid.itemCount());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["drawCallsMost"] = most;
    state.counters["renderers"] = grid.renderersCreated();
    // The pictures a card draws, all from the packaged folders (0: none stands in for a missing one).
    state.counters["missingPictures"] = viewbench::missingPictures(
        {"popup_bg", "buy-btn", "owned-btn", "use-btn", "gold-small", "avatar-1", "avatar-25"});
}
BENCHMARK(BM_AvatarGridScrolling)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
