#include "App.h"

#include <cmath>
#include <exception>

#include "Dev.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/remote/BackendAddress.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/Clock.h"
#include "engine/TokenMaster.h"
#include "engine/friends/IFriendsManager.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/URLs.h"
#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusService.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/runtime/Runtime.h"
#include "startup/BanDelay.h"

namespace {
std::unique_ptr<App>& instance() {
    // The frame clock must outlive the application object: the frame-rate
    // tracker leaves it when the object ends at process exit, and statics end
    // in the reverse order of their construction.
    platform::FrameClock::main();
    static std::unique_ptr<App> app;
    return app;
}
bool g_constructing = false;

double g_designWidth = 0;
double g_aspectRatio = 1;
double g_drawScale = 1;
} // namespace

App& App::_I_() {
    if (!instance()) {
        if (g_constructing) {
            // A manager reached the application object from its constructor:
            // a second object would be built. This is a programming error.
            Log::ee("App::_I_ called while the application object is being built");
            std::terminate();
        }
        g_constructing = true;
        instance().reset(new App());
        g_constructing = false;
    }
    return *instance();
}

void App::destroyInstance() {
    // Rooms are left while the multiplayer service that carries them still
    // exists: a room connection outliving its service touches freed memory.
    if (instance() && instance()->roomBucket) instance()->roomBucket->removeAll();
    instance().reset();
}
bool App::hasInstance() { return instance() != nullptr; }

double App::DESIGN_W() { return g_designWidth; }
double App::STAGE_ASPECT_RATIO() { return g_aspectRatio; }
double App::DRAW_SCALE_FACTOR() { return g_drawScale; }

void App::onStageResized(double width, double height) {
    if (!(width > 0) || !(height > 0)) return;
    g_aspectRatio = width / height;
    g_designWidth = width / height * DESIGH_H;
    g_drawScale = height / DESIGH_H;
}

App::App()
    : config(std::make_shared<Config>()),
      preferences(std::make_shared<UserPreferences>()),
      assets(std::make_shared<AdvancedAssetManager>()),
      sounds(std::make_shared<GlobalSoundsController>(std::make_shared<NativeSoundsController>())),
      events(std::make_shared<AppEventDispatcher>()),
      languages(std::make_shared<LanguageManager>()),
      api(std::make_shared<ServerDataController>()),
      user(std::make_shared<UserDataContext>()),
      clock(std::make_shared<Clock>()),
      fps(std::make_unique<FPSTracker>()) {
    rejoin = std::make_shared<AutoRejoinFileManager>();
    // The bucket lives for the process; the application object only reaches it.
    roomBucket = std::shared_ptr<IRoomConnections>(std::shared_ptr<void>(), &RoomConnector::bucket());
    platform::HttpOptions http;
    http.allowLoopbackHttp = URLs::BUILDTYPE == URLs::BUILDTYPE_LOCALHOST_TEST;
    // The service answers beside the back end, wherever that was pointed
    // (--backend in debug builds); so does the local development server.
    const std::string backendBase = BackendAddress::base();
    auto service = std::make_shared<platform::ColyseusService>(backendBase, std::make_shared<platform::HttpClient>(http));
    if (auto* rt = platform::Runtime::current()) service->attach(*rt);
    std::optional<std::string> rooms = URLs::URL_PLAYERIO();
    if (rooms && backendBase != URLs::URL_API_BASE())
        if (auto origin = BackendAddress::originOf(backendBase)) rooms = origin->substr(origin->find("://") + 3);
    playerio = std::make_shared<PlayerIOConnector>(service, rooms);
    quit_ = [] {
        if (auto* rt = platform::Runtime::current()) rt->quit();
    };
}

App::~App() {
    // The retry dialog belonged to this object's popups.
    ServerUtils::reset();
}

void App::loadLocalStorageData() {
    config->load();
    preferences->load();
    setLanguage(preferences->language());
    setSoundMute(preferences->soundMuted());
}

void App::setLanguage(int lang) {
    preferences->setLanguage(lang);
    languages->language(lang);
    if (overlay) overlay->push().setLanguage(languages->toString());
}

void App::setSoundMute(bool flag) {
    preferences->setSoundMuted(flag);
    if (sounds) sounds->setMuted(flag);
}

void App::purgeSteps(bool withAssetsAndSounds) {
    fenceStartup();
    if (popups) popups->purge();
    if (screens) screens->purge();
    if (overlay) overlay->purge();
    if (withAssetsAndSounds && assets) assets->purge();
    user->purge();
    if (withAssetsAndSounds && sounds) sounds->purge();
    if (roomBucket) roomBucket->removeAll();
}

void App::restart() {
    config->configVersion = 0;
    config->deleteConfig();
    purgeSteps(true);
    reload();
}

void App::purge() { purgeSteps(true); }

void App::reload() {
    if (reloadCallback_) {
        auto cb = reloadCallback_;
        cb();
    }
}

void App::redirectSignupScr() {
    fenceStartup();
    Dev::clearTournamentReturn();
    if (api) api->setToken(std::nullopt);
    TokenMaster::deleteToken();
    // Also when the flag reads false: a "guest" file left beside a lost "p.r"
    // must not mark the next account as a guest.
    preferences->deleteGuestFile();
    if (screens) screens->purge();
    if (popups) popups->purge();
    if (overlay) overlay->purge();
    user->purge();
    if (roomBucket) roomBucket->removeAll();
    if (screens) screens->openSignUp(appInitCallback_);
    if (popups) {
        const auto& s = languages->STRINGS();
        popups->showNotification(s.notLeegedInMsg, s.notLeegedInTitle, nullptr);
    }
}

void App::ban(double seconds, const std::string& text) {
    fenceStartup();
    // A missing or short ban time counts as a floor that doubles with each
    // further ban, so the countdown's restart cannot loop quickly.
    seconds = BanDelay::next(seconds >= 0 ? std::optional<double>(seconds) : std::nullopt);
    if (screens) screens->purge();
    if (popups) popups->purge();
    if (overlay) overlay->purge();
    user->purge();
    if (popups) popups->showBan(seconds, text);
}

void App::forceUpdate() {
    fenceStartup();
    if (screens) screens->purge();
    if (popups) popups->purge();
    if (overlay) overlay->purge();
    user->purge();
    // Each update popup removes only the back-key handler pushed with it, also
    // when an earlier popup reports its closing after a later one was shown.
    auto backHandle = std::make_shared<IScreenController::Handle>(0);
    if (popups) {
        popups->showUpdate([this, backHandle] {
            if (screens && *backHandle) screens->removeOnBackPressCallback(*backHandle);
            *backHandle = 0;
        });
    }
    if (screens) *backHandle = screens->addOnBackPressCallback([this] { exitAlert(); });
}

void App::exitAlert() {
    if (!popups) {
        quit_();
        return;
    }
    const auto& s = languages->STRINGS();
    popups->showConfirmation(
        s.exitGameMsg, s.exitGameTitle,
        [this] {
            try {
                if (auto friends = user->friendsManager()) friends->purge();
            } catch (...) {
            }
            try {
                if (quit_) quit_();
            } catch (...) {
            }
        },
        nullptr);
}
