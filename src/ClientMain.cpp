// The desktop entry point: reads the command line and runs the frame loop.
#include <cstdio>
#include <string>

#include "App.h"
#include "ClientOptions.h"
#include "Main.h"
#include "TestDriver.h"
#include "TestProfile.h"
#include "billiard/multi/OnlineMatch.h"
#include "lang/LanguageManager.h"
#include "MainScene.h"
#include "data/remote/BackendAddress.h"
#include "platform/display/DisplayDemo.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "ui/PopupsDemo.h"
#include "ui/friends/FriendsDemo.h"
#include "ui/shop/ShopDemo.h"
#include "ui/endgame/EndGameDemo.h"
#include "ui/hud/MatchHudDemo.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ChooseLanguageScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialDemo.h"
#include "ui/tournament/TournamentDemo.h"

int main(int argc, char** argv) {
    // Online matches play through the room messenger and the room-driven rules.
    OnlineMatch::install();
    ClientOptions options;
    std::string error;
    switch (ClientOptions::parse(argc, argv, options, error)) {
    case ClientOptions::Outcome::Help:
        std::fputs(ClientOptions::usage().c_str(), stdout);
        return 0;
    case ClientOptions::Outcome::Refused:
        std::fprintf(stderr, "client: %s (see client --help)\n", error.c_str());
        return 2;
    case ClientOptions::Outcome::Run:
        break;
    }
    // --backend URL: a loopback back end (debug and local test builds only).
    if (!options.backend.empty() && !BackendAddress::setOverride(options.backend, error)) {
        std::fprintf(stderr, "client: %s (see client --help)\n", error.c_str());
        return 2;
    }
    const bool testHooks =
#ifndef NDEBUG
        true;
#else
        false;
#endif
    if ((!options.drive.empty() || !options.testProfile.empty()) && !testHooks) {
        std::fprintf(stderr, "client: --drive and --test-profile work in debug builds only\n");
        return 2;
    }
    if (!options.testProfile.empty() && !TestProfile::apply(options.testProfile, error)) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return 2;
    }
    platform::Runtime runtime(options.runtime);
    if (!runtime.ok()) {
        std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
        return 1;
    }
    runtime.setBackKeyHandler([&runtime] { runtime.quit(); });
    // --demo display: the display list's demo scene (used by its screenshot tests).
    std::shared_ptr<platform::Stage> demoStage;
    if (options.demo == "display") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            platform::DisplayDemo::BACKGROUND);
        demoStage->attach(runtime);
        demoStage->addChild(platform::DisplayDemo::build());
    }
    // --demo match [--lang en|frs] [--step menu]: a seeded match between two
    // scripted players, played on the game screen with the match HUD.
    std::shared_ptr<MatchHudDemo> matchDemo;
    if (options.demo == "match") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x10151c);
        demoStage->attach(runtime);
        matchDemo = MatchHudDemo::start(demoStage, options.language == 2 ? 2 : 1, 1, options.step);
        runtime.setBackKeyHandler([&matchDemo] { matchDemo->backKey(); });
    }
    // --demo popups [--lang en|frs] [--step NAME]: the toolkit's popups, busy
    // views, counters, toast and honor cards in turn; Escape is the back key.
    std::shared_ptr<PopupsDemo> popupsDemo;
    if (options.demo == "popups") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x1B3A4B);
        demoStage->attach(runtime);
        popupsDemo = PopupsDemo::start(demoStage, options.language, options.step);
        runtime.setBackKeyHandler([&popupsDemo] { popupsDemo->backKey(); });
    }
    // --demo tutorial [--lang en|frs]: the tutorial as a new player meets it.
    std::shared_ptr<TutorialDemo> tutorialDemo;
    if (options.demo == "tutorial") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x000000);
        demoStage->attach(runtime);
        tutorialDemo = TutorialDemo::start(demoStage, options.language);
        runtime.setBackKeyHandler([&tutorialDemo] { tutorialDemo->backKey(); });
        runtime.addResizeHandler([&tutorialDemo](int w, int h) { tutorialDemo->layout(w, h); });
    }
    // --demo endgame [--lang en|frs] [--step win|loss]: the post-match sequence
    // over a table; taps and Escape walk it.
    std::shared_ptr<EndGameDemo> endGameDemo;
    if (options.demo == "endgame") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x10151c);
        demoStage->attach(runtime);
        endGameDemo = EndGameDemo::start(demoStage, options.language, options.step);
        runtime.setBackKeyHandler([&endGameDemo] { endGameDemo->backKey(); });
    }
    // --demo tournament [--lang en|frs] [--step NAME]: the league screen and
    // the bracket at each stage of a tournament, from a script.
    std::shared_ptr<TournamentDemo> tournamentDemo;
    if (options.demo == "tournament") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x10151c);
        demoStage->attach(runtime);
        tournamentDemo = TournamentDemo::start(demoStage, options.language, options.step);
        runtime.setBackKeyHandler([&tournamentDemo] { tournamentDemo->backKey(); });
    }
    // --demo friends [--lang en|frs] [--step NAME]: the friends club, its
    // search, the chat popup and the challenge cards over a seeded club.
    std::shared_ptr<FriendsDemo> friendsDemo;
    if (options.demo == "friends") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x10151c);
        demoStage->attach(runtime);
        friendsDemo = FriendsDemo::start(demoStage, options.language, options.step);
        runtime.setBackKeyHandler([&friendsDemo] { friendsDemo->backKey(); });
    }
    // --demo shop [--lang en|frs] [--step NAME]: one shop view per step over a
    // seeded player and a back end in memory.
    std::shared_ptr<ShopDemo> shopDemo;
    if (options.demo == "shop") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            0x10151c);
        demoStage->attach(runtime);
        shopDemo = ShopDemo::start(demoStage, options.language, options.step);
        runtime.setBackKeyHandler([&shopDemo] { shopDemo->backKey(); });
    }
    // The game: the root scene runs start-up; Main carries it across the
    // background and the foreground.
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<MainScene> scene;
    std::unique_ptr<Main> lifecycle;
    if (!demoStage) {
        stage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                        0x000000);
        stage->setSkipUnchangedFrames(Main::SKIP_UNCHANGED_FRAMES);
        stage->attach(runtime);
        MainScene::Options sceneOptions;
        sceneOptions.secondsSinceLaunch = [&runtime] { return runtime.millis() / 1000.0; };
        sceneOptions.languageScreen = [](std::function<void()> picked) -> std::shared_ptr<platform::DisplayObject> {
            return ChooseLanguageScreen::create(std::move(picked));
        };
        scene = MainScene::create(std::move(sceneOptions));
        stage->addChild(scene);
        scene->layout(runtime.width(), runtime.height());
        runtime.addResizeHandler([&scene](int w, int h) { scene->layout(w, h); });
        runtime.setBackKeyHandler([] {
            if (auto screens = ScreenController::instance()) screens->onBackKey();
        });
        lifecycle = std::make_unique<Main>(Main::Hooks{
            [] { App::_I_().purge(); }, [] { App::_I_().reload(); },
            [&runtime](bool keepAwake) { runtime.setIdleAllowed(!keepAwake); },
            // The runtime itself stops the frame clock and touches while in the background.
            nullptr});
        runtime.setIdleAllowed(false);
        runtime.addActivityHandler([&runtime, &lifecycle](bool foreground) {
            if (foreground) lifecycle->onForeground();
            else lifecycle->onBackground(runtime.millis());
        });
        runtime.addBackgroundFrameHandler([&runtime, &lifecycle](double) { lifecycle->onBackgroundFrame(runtime.millis()); });
    }
    std::unique_ptr<TestDriver> driver;
    if (!options.drive.empty()) {
        driver = std::make_unique<TestDriver>(runtime, stage ? stage : demoStage, options.drive);
        if (!driver->ok()) {
            std::fprintf(stderr, "client: cannot read the driver's pipe %s\n", options.drive.c_str());
            return 2;
        }
    }
    const int rc = runtime.run();
    driver.reset();
    if (matchDemo || tutorialDemo) {
        matchDemo.reset();
        tutorialDemo.reset();
        App::destroyInstance();
    }
    if (friendsDemo) {
        // Its screens and popups go before the managers they stand on.
        if (auto screens = ScreenController::instance()) screens->purge();
        if (auto popups = PopupController::instance()) popups->purge();
        demoStage->removeChildren(true);
        friendsDemo.reset();
        App::destroyInstance();
    }
    if (scene) {
        App::destroyInstance();
        scene.reset();
    }
    if (rc != 0 && !runtime.error().empty()) std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
    return rc;
}
