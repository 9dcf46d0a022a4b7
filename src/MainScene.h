#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Container.h"
#include "startup/StartupHost.h"
#include "startup/StartupSequence.h"

class Logo;
class LoadingIndicator;
namespace platform {
class Image;
}

// The root display object: the four display layers (scaled, screens, popups,
// overlay, bottom to top), the application object wired to them, and the
// start-up sequence from the splash logo to the main menu.
class MainScene : public platform::Container, public StartupHost {
public:
    // `secondsSinceLaunch` reads the process clock; `languageScreen` builds the
    // first start's language screen (it applies the picked language itself
    // and then runs its callback).
    struct Options {
        std::function<double()> secondsSinceLaunch;
        std::function<std::shared_ptr<platform::DisplayObject>(std::function<void()> picked)> languageScreen;
        std::function<void(int league, double newsTime)> mainMenu;
    };

    static std::shared_ptr<MainScene> create(Options options);
    explicit MainScene(Options options);

    // The stage's new size in pixels.
    void layout(double width, double height);
    const std::shared_ptr<StartupSequence>& startup() const { return startup_; }

    const std::shared_ptr<platform::Container>& scaledLayer() const { return scaled_; }
    const std::shared_ptr<platform::Container>& screenLayer() const { return screens_; }
    const std::shared_ptr<platform::Container>& popupLayer() const { return popups_; }
    const std::shared_ptr<platform::Container>& overlayLayer() const { return overlay_; }

    // StartupHost
    void loadLogoImages(Done loaded) override;
    void showLogo() override;
    bool logoShown() const override { return logo_ != nullptr; }
    void fadeOutLogo(double wait, Done gone) override;
    void loadPreloadImages(Done loaded) override;
    double secondsSinceLaunch() const override;
    void loadLocalStorageData() override;
    void buildTheme() override;
    void showLoading(std::optional<double> rotation, bool fullDim) override;
    void hideLoading() override;
    void disposeLoading() override;
    void showBackground() override;
    int language() const override;
    std::string languageCode() const override;
    void showLanguageScreen(Done picked) override;
    void removeLanguageScreen() override;
    double configVersion() const override;
    void getConfig(const std::string& languageCode, double configVersion, OnData onData, OnFail onFail) override;
    void applyConfig(const nlohmann::json& data) override;
    double appVersionAvailable() const override;
    double appPlatformVersionAvailable() const override;
    void loadAssetFolders(Done sizeMismatch, Done loaded) override;
    void loadSounds() override;
    void forceUpdate() override;
    bool noNativeRuntime() const override;
    std::optional<std::string> loadToken() override;
    void toast(const std::string& text, int length) override;
    void setToken(const std::optional<std::string>& token) override;
    bool loggedIn() const override;
    void startPush() override;
    void openSignUp(std::function<void(double)> continuation) override;
    void setAppInitCallback(std::function<void(double)> continuation) override;
    void getAppInit(OnData onData, OnFail onFail) override;
    void updateUser(const nlohmann::json& ud) override;
    void setPushUserId(std::int64_t id) override;
    void updateFriends(const nlohmann::json& fc) override;
    void friendsReady(std::optional<double> serverTime) override;
    bool showHonor(std::int32_t honorId) override;
    void setTournamentOffset(double seconds) override;
    void startTournamentTimer(double seconds) override;
    void openMainMenu(int league, double newsTime) override;
    Handle addBackHandler(Done handler) override;
    void removeBackHandler(Handle handle) override;
    void showRetry(const ServerError& error, Done retry, Done cancel, Done anyButton) override;
    void quit() override;

    // The asset folders of the language and tournament brand, in load order.
    static std::vector<std::string> assetFolders(int language, int brandIndex);
    // The first interface pictures, loaded before the configuration is asked for.
    static const std::vector<std::string>& preloadImages();

private:
    void setUp();
    // Loads what is queued; runs `done` once the ratio reaches 1.
    void loadQueued(Done done);

    Options options_;
    std::shared_ptr<platform::Container> scaled_, screens_, popups_, overlay_;
    std::shared_ptr<Logo> logo_;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<LoadingIndicator> loading_;
    std::shared_ptr<platform::DisplayObject> languageScreen_;
    std::shared_ptr<StartupSequence> startup_;
};
