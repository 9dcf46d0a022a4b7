// The matchmaking screen against the real local services: this process (its
// own guest account, the screen stack, the popups) and a second client
// process (tests/e2e/side) meet in "QuickLobby", the match room greets both,
// the screen reveals the opponent and hands the match over, and the two
// play it to its result with scripted players. The disconnect case: the
// service drops this player's room mid-match, the disconnect screen comes
// up, a refused first attempt brings its dialog back, and the second one
// rejoins and finishes the match. The room clock moves only by hand, so no
// turn runs out on a slow machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include "StandIn.h"
#include "support/Polling.h"
#include "support/TestDirs.h"

#include "App.h"
#include "billiard/match/MatchHarness.h"
#include "billiard/match/ScriptedPlayer.h"
#include "billiard/multi/JoinerRoom.h"
#include "billiard/multi/OnlineMatch.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusService.h"
#include "ui/UIManagers.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/DisconnectedScreen.h"
#include "ui/screen/FindOpponentScreen.h"
#include "ui/screen/ScreenController.h"

extern char** environ;

namespace {

// The other client: tests/e2e/side, playing its side to the end.
class Opponent {
public:
    Opponent(const std::filesystem::path& dir, int port, int lobby, const std::string& device)
        : out_(dir / (device + ".out")) {
        std::filesystem::create_directories(dir / device);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A guest account of its own, whose token and id the side plays with.
        httplib::Client c("127.0.0.1", port);
        std::string token, id;
        if (auto r = c.Post("/api/registerGuest", "d=0&i=" + device, "application/x-www-form-urlencoded")) {
            auto reg = nlohmann::json::parse(r->body, nullptr, false);
            if (reg.is_object() && reg.contains("d") && reg["d"].is_object()) token = reg["d"].value("t", "");
        }
        if (auto p = c.Post("/api/getUserPrivateProfile", "tkn=" + token, "application/x-www-form-urlencoded")) {
            auto me = nlohmann::json::parse(p->body, nullptr, false);
            if (me.is_object() && me.contains("d") && me["d"].is_object() && me["d"].contains("id"))
                id = std::to_string(me["d"]["id"].get<std::uint32_t>());
        }
        std::vector<std::string> args = {E2E_SIDE_BINARY, std::to_string(port), "quick:" + std::to_string(lobby), "3",
                                         token, id, (dir / device).string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, E2E_SIDE_BINARY, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Opponent() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits for the side to end (it has a hang guard of its own); its "result" line.
    std::string result() {
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        std::ifstream in(out_);
        std::string line, result;
        while (std::getline(in, line))
            if (line.rfind("result ", 0) == 0) result = line.substr(7);
        return result;
    }
    int exitCode() const { return exit_; }

private:
    std::filesystem::path out_;
    pid_t pid_ = -1;
    int exit_ = -1;
};

class MatchmakingE2E : public testing::Test {
protected:
    void SetUp() override {
        dir = testdirs::fresh(testing::UnitTest::GetInstance()->current_test_info()->name());
        services = std::make_unique<StandIn>(dir / "services", true);
        ASSERT_TRUE(services->running()) << services->error();
        static int lobbyCounter = 6000;
        lobby = ++lobbyCounter;
        device = "mm-" + std::to_string(getpid()) + "-" + std::to_string(lobby);

        httplib::Client c("127.0.0.1", services->port());
        auto r = c.Post("/api/registerGuest", "d=0&i=" + device + "-me", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        auto reg = nlohmann::json::parse(r->body, nullptr, false);
        ASSERT_TRUE(reg.is_object() && reg.contains("d")) << r->body;
        token = reg["d"].value("t", "");
        auto p = c.Post("/api/getUserPrivateProfile", "tkn=" + token, "application/x-www-form-urlencoded");
        ASSERT_TRUE(p);
        auto me = nlohmann::json::parse(p->body, nullptr, false);
        ASSERT_TRUE(me.is_object() && me.contains("d") && me["d"].contains("id"));
        myId = me["d"]["id"].get<std::uint32_t>();

        App::destroyInstance();
        ServerUtils::reset();
        platform::FrameClock::main().purge();
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        UIManagers::install(app);
        stage = platform::Stage::create(1280, 720);
        auto screens = platform::Container::create(), popups = platform::Container::create();
        stage->addChild(screens);
        stage->addChild(popups);
        UIManagers::setLayers(app, screens, popups, platform::Container::create());
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        http = std::make_shared<platform::HttpClient>(o);
        mp = std::make_shared<platform::ColyseusService>(services->base(), http);
        app.playerio = std::make_shared<PlayerIOConnector>(mp, std::nullopt, [t = token] { return t; });
        // The process's own storage folder; no record left from an earlier test.
        app.rejoin = std::make_shared<AutoRejoinFileManager>();
        app.rejoin->clear();
        app.user->userData()->id = myId;
        app.user->userData()->username = device + "-me";
        app.config->appVersionAvailable = 3.211;
        app.config->barrierOneVsOne = lobby;
        OnlineMatch::install();
        MatchScreenHooks::openGameScreen() = [this](std::shared_ptr<PoolGameInitParams> p) { games.push_back(p); };
    }
    void TearDown() override {
        harness.reset();
        RoomConnector::bucket().removeAll();
        if (mp)
            for (int i = 0; i < 20; ++i) mp->poll();
        MatchScreenHooks::openGameScreen() = nullptr;
        if (App::hasInstance()) App::_I_().playerio.reset();
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    // One frame of this client: the network, the application's clock and, when a
    // match runs, its clock and its scripted player.
    void frame() {
        mp->poll();
        platform::FrameClock::main().advanceTime(MatchHarness::FRAME);
        if (harness) {
            harness->clock.advanceTime(MatchHarness::FRAME);
            auto& g = *harness->game;
            const bool waiting = g.phase().isAiming() || g.phase().isPocketSelect();
            if (waiting && g.isLocalTurn() && g.rules->turnNumber() != actedTurn) {
                actedTurn = g.rules->turnNumber();
                player.takeTurn(*harness);
            }
        }
        http->waitForActivity(0);
    }
    // Frames until `done` holds. No frame count bounds it: a loaded machine
    // runs fewer frames a second, so only the time-based hang guard does.
    template <class F>
    bool until(F done) {
        return done() || polling::until([this] { frame(); }, done);
    }
    // The match the screens would build from the set-up, with the screen
    // stack as the match's screens (so a lost room opens the disconnect screen).
    void play(const std::shared_ptr<PoolGameInitParams>& p) {
        harness.reset();
        actedTurn = ~0u;
        harness = std::make_unique<MatchHarness>(false, PseudoRandom::HACK_SEED,
                                                 [&](PoolGameInitParams& params, PoolGameServices& s) {
                                                     params = *p;
                                                     params.matchRoom = std::make_shared<JoinerRoom>(p->remoteOrNull);
                                                     s.screens = ScreenController::instance();
                                                     s.rejoin = App::_I_().rejoin;
                                                 });
    }
    // Both sides play on to the result, which they must agree on.
    void playToTheEnd(Opponent& other) {
        ASSERT_TRUE(until([&] { return harness->game->phase().isGameOver(); }));
        ASSERT_TRUE(harness->game->matchEndParams);
        const bool won = harness->game->matchEndParams->isWin;
        const std::string theirs = other.result();
        ASSERT_EQ(other.exitCode(), 0);
        EXPECT_EQ(theirs, won ? "loss" : "win");
    }
    std::shared_ptr<ConfirmationPopup> offer() const {
        auto s = std::dynamic_pointer_cast<DisconnectedScreen>(ScreenController::instance()->getCurrentScreen());
        if (!s || !s->dialog() || !s->dialog()->stage()) return nullptr;
        return std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog());
    }

    std::filesystem::path dir;
    std::unique_ptr<StandIn> services;
    int lobby = 0;
    std::string device, token;
    std::uint32_t myId = 0;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::HttpClient> http;
    std::shared_ptr<platform::ColyseusService> mp;
    std::vector<std::shared_ptr<PoolGameInitParams>> games;
    std::unique_ptr<MatchHarness> harness;
    ScriptedPlayer player{5};
    unsigned actedTurn = ~0u;
};

TEST_F(MatchmakingE2E, TwoClientsMeetInTheQuickLobbyAndPlayToTheResult) {
    Opponent other(dir, services->port(), lobby, device + "-other");
    auto controller = ScreenController::instance();
    controller->open<FindOpponentScreen>(false);
    auto screen = std::dynamic_pointer_cast<FindOpponentScreen>(controller->getCurrentScreen());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(until([&] { return screen->greeted(); }));
    EXPECT_FALSE(screen->backButton()->isEnabled());
    EXPECT_NE(screen->opponentView()->nameLabel()->text(), App::_I_().languages->STRINGS().searchingOpponent);
    EXPECT_FALSE(screen->opponentView()->nameLabel()->text().empty());
    ASSERT_TRUE(until([&] { return !games.empty(); }));
    ASSERT_EQ(games.size(), 1u);
    ASSERT_TRUE(games[0]->remoteOrNull);
    EXPECT_TRUE(games[0]->remoteOrNull->isConnected());

    play(games[0]);
    playToTheEnd(other);
    // The match is over: no record is left to rejoin.
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
}

TEST_F(MatchmakingE2E, ADroppedRoomOpensTheDisconnectScreenWhoseSecondAttemptRejoins) {
    Opponent other(dir, services->port(), lobby, device + "-other");
    auto controller = ScreenController::instance();
    controller->open<FindOpponentScreen>(false);
    ASSERT_TRUE(until([&] { return !games.empty(); }));
    play(games[0]);
    ASSERT_TRUE(until([&] { return harness->game->rules->turnNumber() >= 2 || harness->game->phase().isGameOver(); }));
    ASSERT_FALSE(harness->game->phase().isGameOver());

    auto dropped = services->admin("rooms/drop", {{"id", myId}});
    ASSERT_TRUE(dropped.is_object()) << dropped.dump();
    ASSERT_TRUE(until([&] { return offer() != nullptr; }));
    // The screen replaced the match: the match is left as the game screen would leave it.
    harness.reset();
    ASSERT_TRUE(App::_I_().rejoin->getSaved());

    services->admin("rooms/refuseJoin", {{"id", myId}, {"count", 1}});
    auto screen = std::dynamic_pointer_cast<DisconnectedScreen>(controller->getCurrentScreen());
    screen->attempt();
    EXPECT_FALSE(offer());
    ASSERT_TRUE(until([&] { return offer() != nullptr; }));  // refused: the dialog again
    EXPECT_EQ(games.size(), 1u);

    screen->attempt();
    ASSERT_TRUE(until([&] { return games.size() == 2; }));
    const auto& rejoined = games[1];
    EXPECT_FALSE(rejoined->unlockHonors);
    ASSERT_TRUE(rejoined->catchupData);
    play(rejoined);
    playToTheEnd(other);
}

} // namespace
