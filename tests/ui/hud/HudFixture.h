#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "Log.h"
#include "ui/UITheme.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/PoolGameServices.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "engine/Clock.h"
#include "platform/runtime/AppFolders.h"
#include "ui/screen/IMatchScreens.h"
#include "utils/PseudoRandom.h"

// Records every sound call the match and the HUD make.
struct RecordingSounds : GlobalSoundsController {
    struct Calls : INativeSoundCalls {
        std::vector<std::string>* out = nullptr;
        void init() override {}
        void loadSound(const std::string&, const std::filesystem::path&) override {}
        void call(const std::string& name) override {
            if (out) out->push_back(name);
        }
        void unloadSounds() override {}
    };
    RecordingSounds() : RecordingSounds(std::make_shared<Calls>()) {}
    std::vector<std::string> calls;
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }

private:
    explicit RecordingSounds(std::shared_ptr<Calls> c) : GlobalSoundsController(std::make_shared<NativeSoundsController>(c)) {
        c->out = &calls;
    }
};

struct MatchScreensDouble : IMatchScreens {
    int backs = 0, disconnects = 0;
    void goBack() override { ++backs; }
    void openDisconnected() override { ++disconnects; }
};

// Who plays the headless match.
struct MatchSetup {
    std::string name1 = "Ava", name2 = "Bob";
    std::uint32_t cups1 = 120, cups2 = 340;
    double total1 = NAN, total2 = NAN;
    bool remoteSecond = false;
    bool remoteFirst = false;
    double seed = 3;
};

// The application of UiTest with a real match on the main frame clock, two
// players on this device (or, with `remoteSecond`, player 2 driven from
// afar), the device clock moved by hand with the frames.
class HudTest : public UiTest {
protected:
    static constexpr double FRAME = 1.0 / 60;
    double nowMs = 1'000'000;

    void SetUp() override {
        UiTest::SetUp();
        Clock::setDeviceClock([this] { return nowMs; });
        App& app = App::_I_();
        app.preferences->setTutorialModeOn(false);
        recSounds = std::make_shared<RecordingSounds>();
        app.sounds = recSounds;
        // The HUD is measured on its real artwork.
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/emojis",
                                                     "assets/spin", "assets/avatars"});
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) platform::FrameClock::main().advanceTime(FRAME);
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        if (game) game->dispose();
        game.reset();
        Clock::setDeviceClock(nullptr);
        UiTest::TearDown();
        platform::AppFolders::reset();
    }

    // Builds and starts the match; the touch layer goes into the screen layer.
    void startMatch(const MatchSetup& m = {}) {
        PseudoRandom::HACK_SEED = m.seed;
        PoolGameServices s = PoolGameServices::fromApp();
        s.screens = screensDouble;
        game = std::make_unique<PoolGame>(s, platform::FrameClock::main());
        PoolGameInitParams params;
        auto fill = [](PlayerInitialParams& p, const std::string& name, std::uint32_t cups, double total) {
            p.userData = std::make_shared<PublicUserDataModel>();
            p.userData->username = name;
            p.userData->cups = cups;
            p.totalTurnTimeLeft = total;
            p.controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
        };
        fill(*params.player1, m.name1, m.cups1, m.total1);
        fill(*params.player2, m.name2, m.cups2, m.total2);
        if (m.remoteSecond) params.player2->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
        if (m.remoteFirst) params.player1->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
        game->initialize(params);
        game->world->x = 640;
        game->world->y = 380;
        game->world->setGraphicScaleFactor(100);
        game->touchHandler->displayObject()->setSize(1280, 720);
        screenLayer->addChild(game->touchHandler->displayObject());
    }
    // Advances the frame clock and the device clock together.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            nowMs += 1000.0 / 60;
            platform::FrameClock::main().advanceTime(FRAME);
        }
    }
    // Runs until the turn waits for its player (or the match is over).
    int settle(int max = 6000) {
        for (int i = 0; i < max; ++i) {
            frames(1);
            const auto& ph = game->phase();
            if (ph.isGameOver() || ph.isAiming() || ph.isPocketSelect()) return i + 1;
        }
        return -1;
    }
    // Puts scripted answers over the match's rules.
    std::shared_ptr<struct RulesOverlay> overlayRules();
    // The power bar's posts, as the HUD makes them.
    void shoot(double power) {
        game->localControl->dispatchEventWith("changePower", power);
        game->localControl->dispatchEventWith("playShot");
    }

    std::shared_ptr<RecordingSounds> recSounds;
    std::shared_ptr<MatchScreensDouble> screensDouble = std::make_shared<MatchScreensDouble>();
    std::unique_ptr<PoolGame> game;
};

#include "billiard/rules/Faul.h"
#include "billiard/rules/TurnType.h"

// The match's own rules with some answers scripted: the group lists, the
// foul of the last shot and the kind of turn. Everything else is the real
// referee's.
struct RulesOverlay : IRules {
    std::shared_ptr<IRules> real;
    std::optional<std::vector<int>> groups[2];
    std::optional<std::shared_ptr<Faul>> faul;
    const TurnType* type = nullptr;
    std::optional<int> current;

    explicit RulesOverlay(std::shared_ptr<IRules> r) : real(std::move(r)) {}
    int turnTime() const override { return real->turnTime(); }
    const TurnType& turnType() const override { return type ? *type : real->turnType(); }
    unsigned turnNumber() const override { return real->turnNumber(); }
    bool turnRequiresPocketSelection() const override { return real->turnRequiresPocketSelection(); }
    int currentPlayerIndex() const override { return current ? *current : real->currentPlayerIndex(); }
    bool isTableOpen() const override { return real->isTableOpen(); }
    std::shared_ptr<Faul> lastFaul() const override { return faul ? *faul : real->lastFaul(); }
    void initialize(const PoolRulesCallbacks& c) override { real->initialize(c); }
    void onReadyToStart() override { real->onReadyToStart(); }
    void onPocketSelected(int p) override { real->onPocketSelected(p); }
    void onShotEnd(const PoolShotReport& r) override { real->onShotEnd(r); }
    bool isBallLegalTarget(int b) const override { return real->isBallLegalTarget(b); }
    std::vector<int> getGroupBallsLeft(int p) const override {
        return groups[p & 1] ? *groups[p & 1] : real->getGroupBallsLeft(p);
    }
    void dispose() override { real->dispose(); }
    void onShot() override { real->onShot(); }
    bool isLocalRules() const override { return real->isLocalRules(); }
};

inline std::shared_ptr<RulesOverlay> HudTest::overlayRules() {
    auto o = std::make_shared<RulesOverlay>(game->rules);
    game->rules = o;
    return o;
}
