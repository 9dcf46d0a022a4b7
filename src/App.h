#pragma once
#include <functional>
#include <memory>
#include <string>

#include "AppEventDispatcher.h"
#include "FPSTracker.h"
#include "billiard/sound/GlobalSoundsController.h"
#include "data/remote/ServerDataController.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "engine/playerio/IRoomConnections.h"
#include "ui/notifications/IOverlayManager.h"
#include "ui/popups/IPopupController.h"
#include "ui/screen/IScreenController.h"

class Config;
class UserPreferences;
class LanguageManager;
class UserDataContext;
class EndGameManager;
class PlayerIOConnector;
class Clock;
class AutoRejoinFileManager;
class TournamentTimers;

// The one application object: owns one instance of every manager for the
// life of the process, gives the design size and draw scale, and tears
// per-user state down and builds it up again.
//
// Managers whose subsystem is not part of the program yet are held through
// the interface the core calls and stay empty until that subsystem installs
// them; every teardown step skips an empty manager.
class App {
public:
    // The one instance, created on the first call. No manager's constructor
    // may reach it: the instance exists only once the constructor has returned.
    static App& _I_();
    // Ends the instance (tests that need a fresh application object, process end).
    static void destroyInstance();
    static bool hasInstance();

    static constexpr const char* EVENT_PASSWORD_SET = "setPassword";
    static constexpr const char* SCREEN_CHANGED = "screenChanged";

    // Design height, width, aspect ratio and draw scale of the interface.
    static constexpr int DESIGH_H = 720;
    static double DESIGN_W();
    static double STAGE_ASPECT_RATIO();
    static double DRAW_SCALE_FACTOR();
    static void onStageResized(double width, double height);

    // In the order the constructor creates them.
    std::shared_ptr<Config> config;
    std::shared_ptr<UserPreferences> preferences;
    std::shared_ptr<AdvancedAssetManager> assets;
    std::shared_ptr<GlobalSoundsController> sounds;
    std::shared_ptr<AppEventDispatcher> events;
    std::shared_ptr<LanguageManager> languages;
    std::shared_ptr<IOverlayManager> overlay;
    std::shared_ptr<EndGameManager> endGame;
    std::shared_ptr<IPopupController> popups;
    std::shared_ptr<IScreenController> screens;
    std::shared_ptr<ServerDataController> api;
    std::shared_ptr<PlayerIOConnector> playerio;
    std::shared_ptr<UserDataContext> user;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<AutoRejoinFileManager> rejoin;
    std::shared_ptr<TournamentTimers> tourTimer;
    std::unique_ptr<FPSTracker> fps;
    // Every live room connection (the room connector's bucket).
    std::shared_ptr<IRoomConnections> roomBucket;

    void loadLocalStorageData();
    void setLanguage(int lang = 1);
    void setSoundMute(bool flag);
    void restart();
    void purge();
    void reload();
    void redirectSignupScr();
    void ban(double seconds, const std::string& text);
    void forceUpdate();
    void exitAlert();

    // Set by the root scene: its preloading step, and the login step's resume
    // (taking the spinner's rotation to continue from).
    void reloadAssetsCallback(std::function<void()> cb) { reloadCallback_ = std::move(cb); }
    void requestAppInitCallback(std::function<void(double)> cb) { appInitCallback_ = std::move(cb); }
    const std::function<void(double)>& appInitCallback() const { return appInitCallback_; }

    // How the application quits (the runtime's quit in the game; tests replace it).
    void setQuitFunction(std::function<void()> quit) { quit_ = std::move(quit); }
    // Quits the application (through the quit function).
    void quit() {
        if (quit_) quit_();
    }

    ~App();

private:
    App();
    void purgeSteps(bool withAssetsAndSounds);

    std::function<void()> reloadCallback_;
    std::function<void(double)> appInitCallback_;
    std::function<void()> quit_;
};
