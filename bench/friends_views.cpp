// The friends views at their largest: a friends club of 200 rows scrolled a
// little every frame, and a conversation of 500 lines scrolled the same way.
// Each frame advances the frame clock and draws through the headless
// renderer (CPU time and draw calls). The pictures are the packaged ones.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ViewBench.h"
#include "data/model/ConversationRowDataModel.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "ui/chat/ChatPopup.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

namespace {

constexpr int FRIENDS = 200, LINES = 500;

// Sets up the local player, the friends list and then one friend's conversation. Both benchmarks
// below use the same instance, so the loading is paid once and outside the timed loops.
struct Scene : viewbench::Scene {
    Scene() : viewbench::Scene(viewbench::avatarFolders(), 600) {
        App& app = App::_I_();
        app.user->userData()->id = 1;
        app.user->userData()->username = std::string("me");
        nlohmann::json f = nlohmann::json::array();
        // Row 30, for example, becomes id 1030 with a 6, cp 1110 and o true; the a values run from
        // 1 to 25 and then start over.
        for (int i = 0; i < FRIENDS; ++i)
            f.push_back({{"id", 1000 + i}, {"u", "friend" + std::to_string(i)}, {"a", 1 + i % 25}, {"cp", 37 * i},
                         {"o", i % 3 == 0}});
        friends = FriendsManager::instance();
        friends->friendsList->updateFromDataObject(nlohmann::json{{"ft", 1}, {"f", f}});
        // Odd lines carry the username set above, even ones the name built for id 1000. Every
        // fifth line is long, so the list holds texts of two lengths.
        for (int i = 0; i < LINES; ++i)
            friends->addHistoryWithUser(
                1000, ConversationRowDataModel{i % 2 ? "me" : "friend0",
                                               "line " + std::to_string(i) + (i % 5 ? "" : " that runs long enough to wrap onto a second line"),
                                               i % 2 == 1},
                true);
    }
    std::shared_ptr<FriendsManager> friends;
};

} // namespace

static void BM_FriendsClub200Scrolling(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    auto screens = ScreenController::instance();
    screens->open<PlayWithFriendScreen>();
    // Drawn before timing starts, so that opening the screen and its first frames stay out of the
    // result.
    for (int i = 0; i < 30; ++i) s.frame();
    auto club = std::dynamic_pointer_cast<PlayWithFriendScreen>(screens->getCurrentScreen());
    // Starts from the top on each call of the benchmark: step 60 is halfway down, step 120 at the
    // end, step 180 halfway back.
    viewbench::Sweep sweep;
    const int most = s.timeFrames(state, [&] { sweep.next(*club->clubList()); });
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    // The shared scene outlives this call, so the screen is cleared here rather than left for the
    // next benchmark's frames.
    screens->purge();
}
BENCHMARK(BM_FriendsClub200Scrolling)->Unit(benchmark::kMicrosecond);

static void BM_Conversation500Scrolling(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    auto popups = PopupController::instance();
    // 1000 is the id of friend0, the only friend given a history by the scene.
    auto popup = std::make_shared<ChatPopup>(1000);
    popups->showPopupInstance(popup);
    for (int i = 0; i < 60; ++i) s.frame();
    auto lines = popup->conversation()->list();
    viewbench::Sweep sweep;
    const int most = s.timeFrames(state, [&] { sweep.next(*lines); });
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    // Google Benchmark may call this function several times, and each call shows a new popup on
    // the same stage, so the old one is cleared first.
    popups->purge();
}
BENCHMARK(BM_Conversation500Scrolling)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
