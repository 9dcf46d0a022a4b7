/*
 * Plays seeded matches between two scripted players with no input. start() sets up the App, its
 * layers and the asset queue; when loading is complete it opens DemoLobby and hooks frame() to the
 * main clock. The lobby's onShow() leads to openMatch(), which seeds the random source and opens a
 * GameScreen. From then on frame() aims, waits and shoots through MatchDemo, and the lobby shown
 * after a match starts the next one. Callbacks hold the demo weakly, so the caller's pointer
 * decides how long it lives.
 */
#include "ui/hud/MatchHudDemo.h"

#include <string>
#include <vector>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/demo/MatchDemo.h"
#include "billiard/world/PoolWorld.h"
#include "data/model/CueDataModel.h"
#include "global/Config.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "lang/LanguageManager.h"
#include "ui/UIManagers.h"
#include "ui/hud/PoolHUD.h"
#include "ui/screen/BaseScr.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "utils/PseudoRandom.h"

namespace {
// The screen under the matches: going back from a finished match lands here,
// and it opens the next one.
class DemoLobby : public BaseScr {
public:
    std::weak_ptr<MatchHudDemo> demo;
    std::function<void()> next;
    DemoLobby() { addToHistory = true; }
    void initialize() override {}
    void onShow() override {
        if (next) {
            // The call is put off with a zero delay, so the next screen is not opened from inside
            // this screen's own onShow().
            auto n = next;
            platform::FrameClock::main().delayCall(n, 0, weak_from_this());
        }
    }
    void gotoPreviousScreen() override {}
};
} // namespace

std::shared_ptr<MatchHudDemo> MatchHudDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                                  double seed, const std::string& step) {
    auto demo = std::shared_ptr<MatchHudDemo>(new MatchHudDemo());
    demo->step_ = step;
    demo->stage_ = stage;
    demo->seed_ = seed;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    // The demo's choices never reach the player's saved preferences.
    app.preferences = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    app.preferences->setTutorialModeOn(false);
    app.languages->language(language);
    // One standard cue, so both players hold the first cue's picture.
    auto cue = std::make_shared<CueDataModel>();
    cue->id = 1;
    cue->force = cue->aim = cue->spin = cue->time = 5;
    app.config->standCues = {cue};
    UIManagers::install(app);
    const auto layers = UIManagers::addLayers(app, *stage);
    demo->screens_ = layers.screens;
    demo->popups_ = layers.popups;
    demo->overlay_ = layers.overlay;
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/spin",
                                                 "assets/avatars", "assets/aim", "assets/cues", "assets/table",
                                                 "assets/ball-diffuse", "assets/ball-extra", "assets/pocket-extra",
                                                 "assets/pprofile", "assets/honors", "assets/tournaments",
                                                 language == 2 ? "assets-farsi" : "assets-en"});
    std::weak_ptr<MatchHudDemo> w = demo;
    app.assets->loadQueue([w](double ratio) {
        auto d = w.lock();
        // Progress reports below 1 are skipped, and ready_ lets a full report through once. A
        // second one would open another lobby and register frame() twice, doubling the pace of the
        // demo.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        auto lobby = ScreenKind::of<DemoLobby>("DemoLobby");
        lobby.make = [w] {
            auto l = std::make_shared<DemoLobby>();
            l->next = [w] {
                if (auto dd = w.lock()) dd->openMatch();
            };
            return std::static_pointer_cast<BaseScr>(l);
        };
        if (auto screens = ScreenController::instance()) screens->open(lobby);
        d->frameHandle_ = platform::FrameClock::main().addFunction(
            [w](double) {
                if (auto dd = w.lock()) dd->frame();
            },
            w);
    });
    return demo;
}

MatchHudDemo::~MatchHudDemo() {
    // The handle is still 0 if the demo goes away before its assets have loaded.
    if (frameHandle_) platform::FrameClock::main().remove(frameHandle_);
}

void MatchHudDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}

// Gives null while the lobby is the current screen, which is how frame() idles between two
// matches.
std::shared_ptr<GameScreen> MatchHudDemo::screen() const {
    auto s = ScreenController::instance();
    return s ? std::dynamic_pointer_cast<GameScreen>(s->getCurrentScreen()) : nullptr;
}

void MatchHudDemo::openMatch() {
    // matches_ is still the count before this match, so seed 1 gives 1 for the first match and 2
    // for the second. The shots use the sum after the increment below, so they see 2 in the first
    // match.
    PseudoRandom::HACK_SEED = seed_ + matches_;
    draws_ = 0;
    auto params = std::make_shared<PoolGameInitParams>();
    const char* names[] = {"Sara", "Kian"};
    for (int i = 0; i < 2; ++i) {
        auto& p = i == 0 ? params->player1 : params->player2;
        p->userData = std::make_shared<PublicUserDataModel>();
        p->userData->username = names[i];
        p->userData->avatarID = static_cast<std::uint32_t>(2 + 3 * i);
        p->userData->cups = static_cast<std::uint32_t>(240 + 135 * i);
    }
    ++matches_;
    waitFrames_ = 0;
    if (auto screens = ScreenController::instance()) screens->open<GameScreen>(params);
}

void MatchHudDemo::frame() {
    auto s = screen();
    PoolGame* g = s ? s->game() : nullptr;
    if (!g) return;
    const PoolGamePhase& phase = g->phase();
    // A pocket call is answered at once, without the aiming delay, and leaves waitFrames_ as it
    // is.
    if (phase.isPocketSelect()) {
        MatchDemo::callScriptedPocket(*g);
        return;
    }
    // The wait starts over whenever the player is not aiming or balls still move, so the full
    // delay runs on a resting table.
    if (!phase.isAiming() || !g->world->isWorldAsleep()) {
        waitFrames_ = 0;
        return;
    }
    // Aim first, so the guide and the cue show the coming shot for a while.
    if (waitFrames_ == 0) {
        // Aiming works on a copy, so draws_ keeps its value and the real shot later starts from
        // the same draw position as the aim shown now.
        double probe = draws_;
        MatchDemo::aimScriptedShot(*g, seed_ + matches_, probe);
    }
    if (step_ == "menu") {
        // The first resting frame sees 0 and aims, the second sees 1 and opens the menu. Later
        // frames only count on, and the return below keeps a shot from being played.
        if (waitFrames_++ == 1)
            if (auto hud = std::dynamic_pointer_cast<PoolHUD>(s->hud())) hud->openMenu();
        return;
    }
    // With AIM_FRAMES at 90, the frame that aimed counts as 1 and the shot falls on the 90th.
    if (++waitFrames_ < AIM_FRAMES) return;
    waitFrames_ = 0;
    MatchDemo::playScriptedShot(*g, seed_ + matches_, draws_);
    ++shots_;
}
