// The test driver's scripted player on a real match on the game screen: it
// plays the client's own turns through the touch layer, the spin selector's
// setting and the HUD's power channel, calls the pocket and places a cue ball
// in hand, and leaves the other side's turns alone.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "../hud/HudFixture.h"
#include "TestDriver.h"
#include "billiard/ctrl/PlayerControlEvent.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/ball/Ball.h"
#include "platform/runtime/Runtime.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/screen/GameScreen.h"

namespace {

struct BelowScreen : BaseScr {
    BelowScreen() { addToHistory = true; }
    void initialize() override {}
};

class AutoplayTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets/ball-diffuse", "assets/table", "assets/ball-extra",
                                                "assets/aim", "assets/cues", "assets/pocket-extra"});
        bool loaded = false;
        assets.loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) frames(1);
        ASSERT_TRUE(loaded);
        platform::RuntimeOptions o;
        o.headless = true;
        runtime = std::make_unique<platform::Runtime>(o);
        pipe = std::filesystem::path(TEST_OUTPUT_DIR) / ("autoplay-" + std::to_string(::getpid()));
        std::ofstream(pipe, std::ios::trunc).flush();
        driver = std::make_unique<TestDriver>(*runtime, stage, pipe.string());
        ASSERT_TRUE(driver->ok());
        Log::setSink([this](const std::string& l) {
            // The bare fixture lacks some pictures; those lines are not the player's doing.
            if (l.find("no texture") != std::string::npos || l.find("NoTextureTexture") != std::string::npos) return;
            // Written at every shot of the other side by the disabled
            // controller of a match with two players on the device.
            if (l.find("Tried to play whot while disabled") != std::string::npos) return;
            if (l.rfind("3:", 0) == 0 || l.find("] 3:") != std::string::npos) errors.push_back(l);
        });
    }
    void TearDown() override {
        Log::setSink(nullptr);
        driver.reset();
        runtime.reset();
        std::filesystem::remove(pipe);
        HudTest::TearDown();
    }
    // The game screen over a screen below it, with a match of two named players.
    std::shared_ptr<GameScreen> open(bool remoteSecond) {
        auto p = std::make_shared<PoolGameInitParams>();
        for (auto* side : {&p->player1, &p->player2}) {
            (*side)->userData = std::make_shared<PublicUserDataModel>();
            (*side)->userData->username = side == &p->player1 ? "Ava" : "Bob";
        }
        if (remoteSecond) p->player2->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
        screens->open<BelowScreen>();
        screens->open<GameScreen>(p);
        auto s = std::dynamic_pointer_cast<GameScreen>(screens->getCurrentScreen());
        if (s && s->game()) watch(*s->game());
        // What the build itself logs (this fixture's configuration is bare) is not the player's doing.
        errors.clear();
        return s;
    }
    // Counts what the match heard from its players.
    void watch(PoolGame& g) {
        g.localControl->addEventListener(PlayerControlEvent::PLAY_SHOT, [this](platform::Event&) { ++posts; });
        g.callbacks.onShotEnded.add([this] { ++shots; });
        g.addEventListener("pocketSelected", [this](platform::Event& e) {
            if (const int* p = std::any_cast<int>(&e.data())) called.push_back(*p);
        });
    }
    // Appends commands to the pipe; runs frames, the driver first in each,
    // and answers what it reported.
    std::string drive(const std::string& lines, int n = 1, const std::function<bool()>& until = nullptr) {
        std::ofstream(pipe, std::ios::app) << lines;
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < n && !(until && until()); ++i) {
            if (watchFrame) watchFrame();
            closeHints();
            driver->frame();
            frames(1);
        }
        return ::testing::internal::GetCapturedStdout();
    }
    // The first pocket call's hint stands over the table: the player waits
    // for it, and a person taps its button after a while.
    void closeHints() {
        if (!popups->isPopupInstanceOfClassDisplayed<NotificationPopup>()) {
            hintFrames = 0;
            return;
        }
        if (hintFrames == 0) {
            ++hints;
            postsAtHint = posts;
        }
        if (posts != postsAtHint) playedUnderHint = true;
        if (++hintFrames % 30 != 0) return;
        for (const auto& wrapper : popups->stack())
            if (auto note = std::dynamic_pointer_cast<NotificationPopup>(wrapper->popup())) tap(*note->okButton());
    }
    static int count(const std::string& reports, const std::string& what) {
        int n = 0;
        for (auto at = reports.find(what); at != std::string::npos; at = reports.find(what, at + 1)) ++n;
        return n;
    }

    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<TestDriver> driver;
    std::filesystem::path pipe;
    std::vector<std::string> errors;
    std::vector<int> called;
    int posts = 0, shots = 0;
    std::function<void()> watchFrame;
    int hints = 0, hintFrames = 0, postsAtHint = 0;
    bool playedUnderHint = false;
};

TEST_F(AutoplayTest, PlaysBothLocalSidesOfAMatchToItsEndThroughTheTouchLayerAndThePowerBar) {
    auto screen = open(false);
    ASSERT_TRUE(screen && screen->game());
    PoolGame& g = *screen->game();
    // The turns that began with the cue ball in hand, and those in which a
    // player dragged it.
    std::set<unsigned> inHand, dragged;
    for (auto* p : {&g.player1(), &g.player2()})
        p->ctrl().addEventListener(PlayerControlEvent::BALL_DRAG_BEGIN,
                                   [&](platform::Event&) { dragged.insert(g.rules->turnNumber()); });
    watchFrame = [&] {
        if (g.phase().isAiming() && g.draggingAllowed() && !g.rules->turnType().isBreaking())
            inHand.insert(g.rules->turnNumber());
    };
    // A seed whose match has calls of the pocket and balls in hand.
    EXPECT_EQ(drive("autoplay on 8\n"), "drive: autoplay on\n");
    const std::string reports = drive("", 200000, [&] { return g.phase().isGameOver(); });
    ASSERT_TRUE(g.phase().isGameOver()) << shots << " shots, " << hints << " hints; reports:\n" << reports.substr(reports.size() > 600 ? reports.size() - 600 : 0);
    EXPECT_GE(static_cast<PoolRulesLocal&>(*g.rules).winnerIndex(), 0);
    // Every shot the driver reported went through the power channel and was played.
    EXPECT_GT(shots, 1);
    EXPECT_EQ(count(reports, "drive: autoplay shot "), shots);
    EXPECT_EQ(posts, shots);
    // It spins some of them; every turn, its own or not, starts without spin.
    EXPECT_GT(count(reports, "drive: autoplay spin "), 0);
    EXPECT_GT(count(reports, "drive: autoplay turn "), 1);
    EXPECT_EQ(count(reports, "drive: autoplay turn "), count(reports, " spin [0.0,0.0]\n"));
    // Each pocket the match heard was one the driver called.
    EXPECT_FALSE(called.empty()) << "no pocket call in this match";
    EXPECT_EQ(hints, 1) << "the pocket hint comes once a match";
    EXPECT_FALSE(playedUnderHint) << "a shot went while the hint stood over the table";
    EXPECT_EQ(count(reports, "drive: autoplay pocket "), static_cast<int>(called.size()));
    for (int p : called) EXPECT_NE(reports.find("drive: autoplay pocket " + std::to_string(p) + "\n"), std::string::npos);
    // No call reached the match at a moment it refuses one.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(inHand.empty()) << "no ball in hand in this match";
    EXPECT_EQ(dragged, inHand);
    // A match on the device alone goes back at its end.
    watchFrame = nullptr;
    drive("", 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<BelowScreen>(screens->getCurrentScreen()));
}

TEST_F(AutoplayTest, LeavesTheOpponentsTurnsAloneAndStopsWhenTurnedOff) {
    auto screen = open(true);
    ASSERT_TRUE(screen && screen->game());
    PoolGame& g = *screen->game();
    auto waitingOnOpponent = [&] {
        return !g.isLocalTurn() && (g.phase().isAiming() || g.phase().isPocketSelect()) && g.world->isWorldAsleep();
    };
    drive("autoplay on 5\n");
    const std::string mine = drive("", 100000, [&] { return g.phase().isGameOver() || waitingOnOpponent(); });
    ASSERT_TRUE(waitingOnOpponent()) << "the first player's turns never passed to the second";
    EXPECT_GE(count(mine, "drive: autoplay shot "), 1);
    const int before = shots;
    const unsigned turn = g.rules->turnNumber();
    // It only tells what the opponent's turn shows.
    std::istringstream waiting(drive("", 600));
    for (std::string line; std::getline(waiting, line);) EXPECT_EQ(line.rfind("drive: autoplay turn ", 0), 0u) << line;
    EXPECT_EQ(shots, before);
    EXPECT_EQ(g.rules->turnNumber(), turn);
    EXPECT_TRUE(g.world->isWorldAsleep()) << "nobody touched the table";
    EXPECT_TRUE(g.phase().isAiming() || g.phase().isPocketSelect());

    // Off: its own turns wait for a person.
    EXPECT_EQ(drive("autoplay off\n"), "drive: autoplay off\n");
    auto screen2 = open(false);
    ASSERT_TRUE(screen2 && screen2->game());
    EXPECT_EQ(drive("", 600), "");
    EXPECT_EQ(screen2->game()->rules->turnNumber(), 1u);
    EXPECT_TRUE(screen2->game()->phase().isAiming());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AutoplayTest, RefusesWhatItCannotRead) {
    for (const char* bad : {"autoplay\n", "autoplay maybe\n", "autoplay on x\n", "autoplay off 3\n",
                            "autoplay on 3 4\n", "autoplay on nan\n"})
        EXPECT_EQ(drive(bad), "drive: error autoplay takes on [SEED] or off\n") << bad;
    EXPECT_EQ(drive("autoplay on\n"), "drive: autoplay on\n");
}

} // namespace
