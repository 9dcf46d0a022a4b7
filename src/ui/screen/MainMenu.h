#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/screen/BaseScr.h"
#include "platform/events/EventDispatcher.h"
#include "ui/mainmenu/FreeEnergyOffer.h"
#include "ui/mainmenu/GameRequirements.h"
#include "ui/mainmenu/MainMenuHost.h"

class Gold;
class Energy;
class LoadingIndicator;
class MainMenuButton;
class MyLabel;
class MyTextureButton;
class RechargeCostComponent;
namespace platform {
class Image;
class ScrollContainer;
}

// The hub screen at the bottom of the history: the player's profile panel,
// cups, gold and energy; the match modes, friends club, tournament,
// leaderboard, shop, chat, news, settings, Telegram and the free-energy gift.
// Until the tutorial has been played the 1-on-1 button opens the tutorial and
// the other match, friends, tournament and leaderboard buttons are off; the
// mode is read at build and its controls change only on resume.
//
// Built once per start of the application; the next purge disposes it.
class MainMenu : public BaseScr {
public:
    static constexpr double ANIMATION_TIME = 0.4;
    static constexpr float ROW_HEIGHT = 197;
    static constexpr float ROW_HEIGHT_TUTORIAL = 290;
    static constexpr float ROW_BOTTOM = 551;
    static constexpr float ROW_GAP = 25;
    static constexpr float ROW_FREE_BELOW = 46;
    // Of the room below the tiles, what the cost lines take.
    static constexpr float COST_LINE = 40;
    static constexpr double CUE_BANNER_SECONDS = 5;
    static constexpr float PROFILE_WIDTH = 330, PROFILE_HEIGHT = 110;

    // The program's menu (the screen stack builds it so).
    MainMenu();
    explicit MainMenu(std::shared_ptr<MainMenuHost> host);
    ~MainMenu() override;
    static std::shared_ptr<MainMenu> create(std::shared_ptr<MainMenuHost> host = nullptr);

    // The screen operations, in the order the screen stack calls them. The
    // extra data are the player's tournament league (0: none) and the newest
    // news time (-1: none).
    void setExtraData(const ExtraData& extra) override;
    void setExtraData(int tournamentLeague = 0, double newerNewsTS = -1);
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void playEnterAnimations() override;
    void playExitAnimations(Callback finishCallback) override;
    void updateData() override;
    void onResume() override;
    void dispose() override;

    // Rejoins an interrupted match whose rejoin record is at most 20 minutes old.
    void rejoinMaybe();
    // The chat popup with no friend chosen.
    void openChatBox();
    // The news popup; also marks the newest news as seen.
    void showNews();

    // What tests and the test driver look at.
    bool tutorialMode() const { return tutorialMode_; }
    bool isNewerNews() const { return isNewerNews_; }
    bool isEnterAnimationOver() const { return isEnterAnimationOver_; }
    bool disposed() const { return isDisposed_; }
    int tournamentLeagueParticipant() const { return tournamentLeagueParticipant_; }
    const FreeEnergyOffer& freeEnergy() const { return *freeEnergy_; }
    const std::shared_ptr<MainMenuButton>& oneOnOneButton() const { return tiles_[0].button; }
    const std::shared_ptr<MainMenuButton>& plusButton() const { return tiles_[1].button; }
    const std::shared_ptr<MainMenuButton>& friendsButton() const { return tiles_[2].button; }
    const std::shared_ptr<MainMenuButton>& tournamentButton() const { return tiles_[3].button; }
    const std::shared_ptr<MainMenuButton>& leaderboardButton() const { return tiles_[4].button; }
    const std::shared_ptr<RechargeCostComponent>& oneOnOneCost() const { return cost1_; }
    const std::shared_ptr<platform::ScrollContainer>& row() const { return row_; }
    const std::shared_ptr<platform::Image>& tutorialArrow() const { return arrow_; }
    const std::shared_ptr<platform::Image>& guestMark() const { return guestMark_; }
    const std::shared_ptr<platform::Image>& requestMark() const { return requestMark_; }
    const std::shared_ptr<platform::DisplayObject>& participationMark() const { return participation_; }
    const std::shared_ptr<MyTextureButton>& freeEnergyButton() const { return freeEnergyBtn_; }
    const std::shared_ptr<MyTextureButton>& shopButton() const { return shop_; }
    const std::shared_ptr<MyTextureButton>& settingsButton() const { return settings_; }
    const std::shared_ptr<MyTextureButton>& newsButton() const { return news_; }
    const std::shared_ptr<MyTextureButton>& telegramButton() const { return telegram_; }
    const std::shared_ptr<MyTextureButton>& chatButton() const { return chat_; }
    const std::shared_ptr<Gold>& gold() const { return gold_; }
    const std::shared_ptr<Energy>& energy() const { return energy_; }
    const std::shared_ptr<platform::Container>& profilePanel() const { return profile_; }
    const std::shared_ptr<platform::DisplayObject>& cups() const { return cups_; }
    const std::shared_ptr<LoadingIndicator>& loading() const { return loading_; }
    const std::shared_ptr<platform::DisplayObject>& cueBanner() const { return cueBanner_; }
    // The countdown to the tournament start on the tournament tile, and its
    // shadow; null once league 1 has started (or when it had at build).
    const std::shared_ptr<MyLabel>& tournamentCountdown() const { return countdown_; }
    const std::shared_ptr<MyLabel>& tournamentCountdownShadow() const { return countdownShadow_; }

private:
    struct Tile {
        std::shared_ptr<platform::Container> holder;
        std::shared_ptr<MainMenuButton> button;
    };
    // Where an element rests and where the enter animation brings it from.
    struct Slot {
        std::shared_ptr<platform::DisplayObject> object;
        float x = 0, y = 0;        // resting place
        float fromX = 0, fromY = 0;
        std::string transition;
        double delay = 0;
    };

    void buildControls();
    std::shared_ptr<MainMenuButton> addTile(const std::string& texture, const std::string& name);
    void buildProfilePanel();
    void buildCups();
    void showFreeEnergyButton(bool animated);
    void removeFreeEnergyButton();
    void layout();
    // The row and the logo where they rest.
    void placeRowAndLogo();
    void placeArrow();
    std::vector<Slot> secondWave();
    void runSecondWave(bool in, std::function<void()> done);
    void setRowEnabled(bool enabled);
    void applyTutorialMode(bool on);
    void openTarget(MainMenuHost::Target target, int argument = 0);
    void onMatchButton(bool plus);
    void checkGameRequirements(std::int32_t energyCost, std::optional<std::int32_t> requiredLevel,
                               std::optional<std::int32_t> requiredCups, std::function<void()> action);
    void checkCueExp();
    void showLoading();
    // The tournament countdown: on the timers' per-second ticks until league 1 starts.
    void startTimer();
    void updateTimer();
    void stopTimer();
    void removeLoading();
    void listenApp(const std::string& type, std::function<void(platform::Event&)> fn);
    void unlistenApp(const std::string& type);

    std::shared_ptr<MainMenuHost> host_;
    int tournamentLeagueParticipant_ = 0;
    double newerNewsTS_ = -1;
    bool isNewerNews_ = false;
    bool isEnterAnimationOver_ = false;
    bool isDisposed_ = false;
    bool initialized_ = false;
    bool tutorialMode_ = true;

    std::shared_ptr<platform::ScrollContainer> row_;
    Tile tiles_[5];
    std::shared_ptr<RechargeCostComponent> cost1_, costPlus_;
    std::shared_ptr<platform::Image> requestMark_, arrow_, guestMark_, logo_;
    std::shared_ptr<platform::DisplayObject> participation_, cueBanner_;
    std::shared_ptr<MyLabel> profileName_;
    std::shared_ptr<platform::DisplayObject> cups_, level_;
    std::shared_ptr<MyTextureButton> settings_, news_, telegram_, chat_, shop_, freeEnergyBtn_;
    std::shared_ptr<Gold> gold_;
    std::shared_ptr<Energy> energy_;
    std::shared_ptr<platform::Container> profile_;
    std::shared_ptr<LoadingIndicator> loading_;
    std::unique_ptr<FreeEnergyOffer> freeEnergy_;
    std::map<std::string, platform::ListenerHandle> appListeners_;
    platform::ListenerHandle goldTouch_ = 0, energyTouch_ = 0, rowScroll_ = 0;
    std::uint64_t bannerCall_ = 0;
    std::shared_ptr<MyLabel> countdown_, countdownShadow_;
    std::uint64_t countdownTick_ = 0, countdownStart_ = 0;
    // Slots of the last layout, by object.
    std::vector<Slot> slots_;
    // Alive while the menu is; the delayed calls and tweens hold it weakly.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
