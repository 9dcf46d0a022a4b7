#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"

// Everything the start-up sequence does to the rest of the program. The root
// scene implements it over the application object; tests implement it with
// doubles whose answers they deliver by hand.
class StartupHost {
public:
    using Done = std::function<void()>;
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;
    using Handle = std::uint64_t;
    virtual ~StartupHost() = default;

    // Splash logo and loading.
    virtual void loadLogoImages(Done loaded) = 0;
    virtual void showLogo() = 0;
    virtual bool logoShown() const = 0;
    // Fades the logo out over 1 s after `wait` seconds, removes and disposes
    // it, then runs `gone`.
    virtual void fadeOutLogo(double wait, Done gone) = 0;
    virtual void loadPreloadImages(Done loaded) = 0;
    // Seconds since the process started.
    virtual double secondsSinceLaunch() const = 0;

    // Local data, theme, loading indicator, background.
    virtual void loadLocalStorageData() = 0;
    virtual void buildTheme() = 0;
    // Shows the loading indicator (a new one when none exists); `rotation`
    // continues its spinner, `fullDim` skips the dim wall's fade.
    virtual void showLoading(std::optional<double> rotation = std::nullopt, bool fullDim = false) = 0;
    // Removes it from its parent, kept for the next show.
    virtual void hideLoading() = 0;
    virtual void disposeLoading() = 0;
    virtual void showBackground() = 0;

    // Language.
    virtual int language() const = 0;
    virtual std::string languageCode() const = 0;
    // Shows the language screen above every layer; `picked` runs once the
    // screen has applied the player's language.
    virtual void showLanguageScreen(Done picked) = 0;
    virtual void removeLanguageScreen() = 0;

    // Configuration.
    virtual double configVersion() const = 0;
    virtual void getConfig(const std::string& languageCode, double configVersion, OnData onData, OnFail onFail) = 0;
    virtual void applyConfig(const nlohmann::json& data) = 0;
    virtual double appVersionAvailable() const = 0;
    virtual double appPlatformVersionAvailable() const = 0;

    // Assets and sounds. `sizeMismatch` is the asset manager's size-mismatch
    // callback; `loaded` runs once the folders are loaded.
    virtual void loadAssetFolders(Done sizeMismatch, Done loaded) = 0;
    virtual void loadSounds() = 0;
    virtual void forceUpdate() = 0;

    // Login.
    virtual bool noNativeRuntime() const = 0;
    virtual std::optional<std::string> loadToken() = 0;
    virtual void toast(const std::string& text, int length) = 0;
    virtual void setToken(const std::optional<std::string>& token) = 0;
    virtual bool loggedIn() const = 0;
    virtual void startPush() = 0;
    virtual void openSignUp(std::function<void(double)> continuation) = 0;
    virtual void setAppInitCallback(std::function<void(double)> continuation) = 0;

    // Application data, applied piece by piece in start-up's order.
    virtual void getAppInit(OnData onData, OnFail onFail) = 0;
    virtual void updateUser(const nlohmann::json& ud) = 0;
    virtual void setPushUserId(std::int64_t id) = 0;
    virtual void updateFriends(const nlohmann::json& fc) = 0;
    virtual void friendsReady(std::optional<double> serverTime) = 0;
    // False when the honor catalogue lacks the id.
    virtual bool showHonor(std::int32_t honorId) = 0;
    virtual void setTournamentOffset(double seconds) = 0;
    virtual void startTournamentTimer(double seconds) = 0;
    virtual void openMainMenu(int league, double newsTime) = 0;

    // Back key, retry dialog, quitting.
    virtual Handle addBackHandler(Done handler) = 0;
    virtual void removeBackHandler(Handle handle) = 0;
    virtual void showRetry(const ServerError& error, Done retry, Done cancel, Done anyButton) = 0;
    virtual void quit() = 0;
};
