/*
 * Hosts the start-up sequence: it builds the display layers, hands them to the application's
 * managers, and carries out each step the sequence asks for. Many steps pass straight on to the
 * application singleton and its services, while others create and retire the logo, background,
 * loading indicator and language screen. Those four pictures are held as members that may be null,
 * so each use checks them first. Asset steps queue files and then share one helper that reports
 * completion a single time. Replies and finished animations come back through the callbacks handed
 * in with each step.
 */
#include "MainScene.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "App.h"
#include "Dev.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/TokenMaster.h"
#include "engine/audio/SoundsUtils.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/display/Image.h"
#include "toast.h"
#include "ui/UIManagers.h"
#include "ui/UITheme.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/Logo.h"
#include "ui/component/UITween.h"
#include "ui/notifications/AchievementManager.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/MainMenu.h"
#include "ui/screen/ScreenController.h"

// Set-up runs here and not in the constructor because shared_from_this() works only once a
// shared_ptr owns the scene, and the steps that set-up starts rely on it. A scene built through
// the public constructor alone has no layers and no sequence.
std::shared_ptr<MainScene> MainScene::create(Options options) {
    auto scene = std::make_shared<MainScene>(std::move(options));
    scene->setUp();
    return scene;
}

MainScene::MainScene(Options options) : options_(std::move(options)) {}

// The order matters: the layers exist before the managers receive them, and both are in place
// before the sequence starts.
void MainScene::setUp() {
    Dev::detectNativeRuntime();
    scaled_ = platform::Container::create();
    screens_ = platform::Container::create();
    popups_ = platform::Container::create();
    overlay_ = platform::Container::create();
    for (const auto& layer : {scaled_, screens_, popups_, overlay_}) addChild(layer);
    // The logo and the start-up background lie behind the screens.
    scaled_->setLayoutRole(platform::LayoutRole::Backdrop);

    App& app = App::_I_();
    UIManagers::install(app);
    UIManagers::setLayers(app, screens_, popups_, overlay_);

    // The scene owns the sequence. The application object receives only weak references to it, so
    // a reload or teardown that comes after the scene has gone finds nothing to lock and does
    // nothing.
    startup_ = StartupSequence::create(*this);
    std::weak_ptr<StartupSequence> weak = startup_;
    app.reloadAssetsCallback([weak] {
        if (auto s = weak.lock()) s->rerun();
    });
    app.teardownCallback([weak] {
        if (auto s = weak.lock()) s->fence();
    });
    // Last, because the steps call back into this scene and use the layers and managers prepared
    // above.
    startup_->start();
}

// A size below 128 in either direction is raised to 128, so 0 by 600 is laid out as 128 by 600.
// The new size goes to App first, since the scale factor and design width are read from it
// afterwards. The screens layer is left out of the scaling loop.
void MainScene::layout(double width, double height) {
    width = std::max(128.0, width);
    height = std::max(128.0, height);
    App::onStageResized(width, height);
    const float scale = static_cast<float>(App::DRAW_SCALE_FACTOR());
    for (const auto& layer : {scaled_, popups_, overlay_}) layer->setScale(scale);
    // The same centre is used where the background and the logo are created, so one made after the
    // last resize lands where this would put it. A design width of 1001 gives x = 500, a whole
    // unit.
    if (background_) {
        background_->setX(static_cast<float>(std::floor(App::DESIGN_W() / 2)));
        background_->setY(static_cast<float>(App::DESIGH_H / 2));
    }
    if (logo_) {
        logo_->setX(static_cast<float>(std::floor(App::DESIGN_W() / 2)));
        logo_->setY(static_cast<float>(App::DESIGH_H / 2));
    }
    if (loading_) loading_->updateSize();
}

// The flag is shared by each copy of the callback, so progress of 0.4, 1 and 1 runs `done` once,
// at the first 1.
void MainScene::loadQueued(Done done) {
    auto fired = std::make_shared<bool>(false);
    App::_I_().assets->loadQueue([fired, done = std::move(done)](double ratio) {
        if (ratio < 1 || *fired) return;
        *fired = true;
        // The flag is already set here, so progress reported from inside `done` cannot run it a
        // second time.
        if (done) done();
    });
}

void MainScene::loadLogoImages(Done loaded) {
    App::_I_().assets->enqueue(std::vector<std::string>{"assets-preload/logo_sorvex.png", "assets-preload/logo_shine.png"});
    loadQueued(std::move(loaded));
}

void MainScene::showLogo() {
    logo_ = Logo::create();
    logo_->setX(static_cast<float>(std::floor(App::DESIGN_W() / 2)));
    logo_->setY(static_cast<float>(App::DESIGH_H / 2));
    scaled_->addChild(logo_);
}

// Without a logo, `gone` runs before this method returns; otherwise it runs when the animation
// ends. Callers must cope with both.
void MainScene::fadeOutLogo(double wait, Done gone) {
    if (!logo_) {
        if (gone) gone();
        return;
    }
    // The animation holds the scene weakly and the logo strongly: the logo lasts until its
    // animation is over, but a scene destroyed meanwhile is not kept alive, and `gone` is then not
    // run.
    std::weak_ptr<MainScene> weak = std::static_pointer_cast<MainScene>(shared_from_this());
    auto logo = logo_;
    logo_->animate(wait, [weak, logo, gone = std::move(gone)] {
        auto self = weak.lock();
        if (!self) return;
        logo->removeFromParent();
        logo->dispose();
        // A rerun of start-up may have shown a new logo during the fade. Only the logo that faded
        // is forgotten, and a newer one stays in place.
        if (self->logo_ == logo) self->logo_ = nullptr;
        if (gone) gone();
    });
}

const std::vector<std::string>& MainScene::preloadImages() {
    // The update popup's buttons are here: a back end that finds the client
    // too old answers before the language's pictures are loaded.
    static const std::vector<std::string> files{
        "assets-preload/bg.png",     "assets-preload/popup_bg.png",  "assets-preload/debug_loader.png",
        "assets-preload/ok-btn.png", "assets-preload/cancel-btn.png", "assets-preload/cafebazaar-btn.png",
        "assets-preload/update-btn.png"};
    return files;
}

void MainScene::loadPreloadImages(Done loaded) {
    App::_I_().assets->enqueue(preloadImages());
    loadQueued(std::move(loaded));
}

// Without a clock in the options, the time since launch counts as 0.
double MainScene::secondsSinceLaunch() const {
    return options_.secondsSinceLaunch ? options_.secondsSinceLaunch() : 0;
}

void MainScene::loadLocalStorageData() { App::_I_().loadLocalStorageData(); }

void MainScene::buildTheme() { UITheme::install(); }

// The indicator is built on the first call and reused after hideLoading(), keeping its hint. Only
// disposeLoading() makes the next call build another.
void MainScene::showLoading(std::optional<double> rotation, bool fullDim) {
    App& app = App::_I_();
    if (!loading_) {
        const auto& hints = app.languages->STRINGS().loadingHints;
        std::string hint;
        if (!hints.empty()) {
            static std::mt19937 rng{std::random_device{}()};
            // The distribution includes both ends, so 5 hints give indexes 0 to 4. The check for
            // an empty list is needed because size() - 1 would wrap round to a huge number.
            hint = hints[std::uniform_int_distribution<std::size_t>(0, hints.size() - 1)(rng)];
        }
        loading_ = LoadingIndicator::create(true, hint);
    }
    loading_->dismissModalAnimation(fullDim);
    if (auto popups = std::dynamic_pointer_cast<PopupController>(app.popups)) popups->showLoadingIndicator(loading_);
    else popups_->addChild(loading_);
    // Without a rotation the indicator keeps the state it already has.
    if (rotation) loading_->rotationState(*rotation);
}

void MainScene::hideLoading() {
    if (loading_) loading_->removeFromParent();
}

// Clearing the pointer lets a later showLoading() start afresh with a newly drawn hint.
void MainScene::disposeLoading() {
    if (!loading_) return;
    loading_->removeFromParent();
    loading_->dispose();
    loading_ = nullptr;
}

void MainScene::showBackground() {
    App& app = App::_I_();
    auto bg = app.assets->generateImage("bg", false, true);
    // If the picture cannot be made, the background already on show stays.
    if (!bg) return;
    const float h = bg->height();
    // Fits the picture to the design height: one half as high gets a scale of 2. The width uses
    // the same scale times the orientation, so a negative orientation mirrors the picture.
    const float scale = h > 0 ? static_cast<float>(App::DESIGH_H) / h : 1.f;
    bg->setScaleY(scale);
    bg->setScaleX(scale * static_cast<float>(app.languages->componentsDirection().orientation));
    bg->setX(static_cast<float>(std::floor(App::DESIGN_W() / 2)));
    bg->setY(static_cast<float>(App::DESIGH_H / 2));
    if (background_) {
        background_->removeFromParent();
        background_->dispose();
    }
    background_ = bg;
    scaled_->addChild(bg);
    bg->setAlpha(0);
    UITween::to(bg, 0.5, platform::Transitions::LINEAR, UITween::Prop::Alpha, 1);
}

int MainScene::language() const { return App::_I_().preferences->language(); }
std::string MainScene::languageCode() const { return App::_I_().languages->toString(); }

void MainScene::showLanguageScreen(Done picked) {
    if (!options_.languageScreen) {
        // No language screen in this build: English, as a player who cannot choose would expect.
        App::_I_().setLanguage(LanguageManager::ENGLISH);
        // This runs before the method returns. No language screen was stored, so
        // removeLanguageScreen() then has nothing to do.
        if (picked) picked();
        return;
    }
    languageScreen_ = options_.languageScreen(std::move(picked));
    // Added to the scene itself after the four layers, so it lies above them.
    addChild(languageScreen_);
}

void MainScene::removeLanguageScreen() {
    if (!languageScreen_) return;
    languageScreen_->removeFromParent(true);
    languageScreen_ = nullptr;
    // The background came up before the language was chosen: it now faces the chosen one.
    if (background_) {
        const int orientation = App::_I_().languages->componentsDirection().orientation;
        // The sign is set afresh and not flipped: from -1.5, an orientation of 1 gives 1.5 and -1
        // gives -1.5.
        background_->setScaleX(std::fabs(background_->scaleX()) * static_cast<float>(orientation));
    }
}

double MainScene::configVersion() const { return App::_I_().config->configVersion; }

void MainScene::getConfig(const std::string& code, double version, OnData onData, OnFail onFail) {
    App::_I_().api->getConfig(code, version, std::move(onData), std::move(onFail));
}

void MainScene::applyConfig(const nlohmann::json& data) { App::_I_().config->updateFromVO(data); }
double MainScene::appVersionAvailable() const { return App::_I_().config->appVersionAvailable; }
double MainScene::appPlatformVersionAvailable() const { return App::_I_().config->appPlatformVersionAvailable; }

// For brand 3 in English: assets/, assets-tournaments/brand-3/assets/, assets-en/,
// assets-tournaments/brand-3/assets-en/. A language other than Farsi takes the English folders.
std::vector<std::string> MainScene::assetFolders(int language, int brandIndex) {
    const std::string brand = "assets-tournaments/brand-" + std::to_string(brandIndex);
    const bool farsi = language == LanguageManager::FARSI;
    return {"assets/", brand + "/assets/", farsi ? "assets-farsi/" : "assets-en/",
            brand + (farsi ? "/assets-farsi/" : "/assets-en/")};
}

void MainScene::loadAssetFolders(Done sizeMismatch, Done loaded) {
    App& app = App::_I_();
    app.assets->setIncorrectAssetsCallback(std::move(sizeMismatch));
    for (const auto& folder : assetFolders(app.languages->language(), app.config->brandIndex)) {
        // Each folder is guarded by itself, so one that throws is logged and the rest are still
        // queued and loaded.
        try {
            app.assets->enqueue(folder);
        } catch (...) {
            Log::ee("start-up: the folder $$ could not be queued", folder);
        }
    }
    loadQueued(std::move(loaded));
}

void MainScene::loadSounds() { App::_I_().sounds->loadSounds(SoundsUtils::all()); }

void MainScene::forceUpdate() { App::_I_().forceUpdate(); }
bool MainScene::noNativeRuntime() const { return Dev::noNativeRuntime; }
std::optional<std::string> MainScene::loadToken() { return TokenMaster::loadToken(); }
void MainScene::toast(const std::string& text, int length) { ::toast(text, length); }
void MainScene::setToken(const std::optional<std::string>& token) { App::_I_().api->setToken(token); }
bool MainScene::loggedIn() const { return App::_I_().api->loggedIn(); }

void MainScene::startPush() {
    // The desktop push client needs no start: it sends what it holds as it is given.
}

void MainScene::openSignUp(std::function<void(double)> continuation) {
    App::_I_().screens->openSignUp(std::move(continuation));
}

void MainScene::setAppInitCallback(std::function<void(double)> continuation) {
    App::_I_().requestAppInitCallback(std::move(continuation));
}

void MainScene::getAppInit(OnData onData, OnFail onFail) {
    App::_I_().api->getAppInit(std::move(onData), std::move(onFail));
}

void MainScene::updateUser(const nlohmann::json& ud) { App::_I_().user->updateFromVO(ud); }

void MainScene::setPushUserId(std::int64_t id) {
    (void)id;  // the desktop push client keeps no tags
}

void MainScene::updateFriends(const nlohmann::json& fc) {
    if (auto friends = FriendsManager::instance()) friends->friendsList->updateFromDataObject(fc);
    else Log::d("start-up: no friends service in this build; its data is left unread");
}

// The friends service starts only when the server time is known; without it the service is left
// waiting and the gap is logged.
void MainScene::friendsReady(std::optional<double> serverTime) {
    auto friends = FriendsManager::instance();
    if (!friends) return;
    if (serverTime) friends->readyToStart(*serverTime);
    else Log::e("start-up: the application data holds no server time; the friends service waits");
}

// The result tells whether the configuration knows the honor, not whether it was shown: with no
// overlay or achievement manager it is still true.
bool MainScene::showHonor(std::int32_t honorId) {
    App& app = App::_I_();
    auto honor = app.config->getHonorById(honorId);
    if (!honor) return false;
    if (auto overlay = std::dynamic_pointer_cast<OverlayManager>(app.overlay); overlay && overlay->achievements)
        overlay->achievements->showNotification(honor);
    return true;
}

void MainScene::setTournamentOffset(double seconds) { (void)seconds; }
void MainScene::startTournamentTimer(double seconds) { (void)seconds; }

void MainScene::openMainMenu(int league, double newsTime) {
    // A menu opener given in the options takes the place of the screen controller.
    if (options_.mainMenu) {
        options_.mainMenu(league, newsTime);
        return;
    }
    if (auto screens = ScreenController::instance()) screens->open(ScreenKind::of<MainMenu>("MainMenu"), league, newsTime);
}

StartupHost::Handle MainScene::addBackHandler(Done handler) {
    return App::_I_().screens->addOnBackPressCallback(std::move(handler));
}

void MainScene::removeBackHandler(Handle handle) { App::_I_().screens->removeOnBackPressCallback(handle); }

void MainScene::showRetry(const ServerError& error, Done retry, Done cancel, Done anyButton) {
    ServerUtils::handleNetworkError(error, std::move(retry), std::move(cancel), std::move(anyButton));
}

void MainScene::quit() { App::_I_().quit(); }
