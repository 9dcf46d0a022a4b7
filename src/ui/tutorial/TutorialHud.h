#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/hud/BaseHud.h"
#include "ui/hud/aiming/PowerBarContainer.h"
#include "ui/hud/aiming/PreciseAimingArea.h"

class NotificationPopup;
class PoolGame;

// The HUD of the tutorial match: the power bar, the fine-aim roller and a
// back button, a welcome popup, a hint line and an arrow at the power bar,
// and at the end a popup telling the player they are ready. Leaving, however
// it happens, turns tutorial mode off and goes back one screen.
class TutorialHud : public BaseHud {
public:
    enum class State { Built, Welcome, AimHint, PowerBarHint, Ready, Left };
    static constexpr double AIM_HINT_DELAY = 1;
    static constexpr double FADE_TIME = 0.7;
    static constexpr double POWER_HINT_DELAY = 0.2, ARROW_DELAY = 0.3;
    static constexpr double BOB_TIME = 0.45;
    static constexpr float BOB_AMPLITUDE = 15;

    TutorialHud() = default;
    ~TutorialHud() override;
    static std::shared_ptr<TutorialHud> create() { return std::make_shared<TutorialHud>(); }

    // Builds the HUD over the match (not owned; let go of at disposal).
    void initialize(PoolGame& game, double width, double height) override;
    void onGameStarted() override;
    void updateSize(double width, double height, double scale) override;
    // 0 vertical, 1 horizontal: stored in the preferences, given to the bar.
    void setPowerBarOrientation(int orientation);
    void advanceTime(double seconds);
    // The back button, the back key and the ready popup's OK.
    void onBackPress();
    void dispose() override;

    // The stage size and draw scale of the last layout.
    float width() override { return static_cast<float>(width_); }
    float height() override { return static_cast<float>(height_); }
    double scaleFactor() const { return scale_; }

    State state() const { return state_; }
    const std::shared_ptr<PowerBarContainer>& powerBarHolder() const { return cuePowerBarContainer; }
    const std::shared_ptr<PreciseAimingArea>& fineAim() const { return preciseAim; }
    const MyTextureButtonPtr& backBtn() const { return backBtn_; }
    // Null once the tutorial's end took them away.
    const MyLabelPtr& header() const { return header_; }
    const std::shared_ptr<platform::Image>& powerbarArrow() const { return powerbarArrow_; }
    const std::shared_ptr<NotificationPopup>& welcomePopup() const { return welcomePopup_; }
    const std::shared_ptr<NotificationPopup>& readyForGamePopup() const { return readyForGamePopup_; }
    bool isInRemoving() const { return isInRemoving_; }
    bool isPowerBarHorizontal() const { return isPowerBarHorizontal_; }
    double cuePowerbarScale() const { return cuePowerbarScale_; }
    bool isBobbing() const { return bobbing_; }

private:
    void showIngameTutorial();
    void onWelcomeClosed();
    void onPhaseChanged(platform::Event& e);
    void onFirstAimChange();
    void onTutorialEnded();
    void placeControls();
    void placeHeader();
    void placeArrow();
    void startBobbing();
    void stopAnimations(const std::shared_ptr<platform::DisplayObject>& object);
    void fade(const std::shared_ptr<platform::DisplayObject>& object, double delay, std::function<void()> done = nullptr);
    void leave();
    void forget(std::vector<platform::ListenerHandle>& handles);

    PoolGame* game_ = nullptr;
    platform::FrameClock* clock_ = nullptr;
    double width_ = 1, height_ = 1, scale_ = 1;
    State state_ = State::Built;
    std::shared_ptr<PowerBarContainer> cuePowerBarContainer;
    std::shared_ptr<PreciseAimingArea> preciseAim;
    MyTextureButtonPtr backBtn_;
    MyLabelPtr header_;
    std::shared_ptr<platform::Image> powerbarArrow_;
    std::shared_ptr<NotificationPopup> welcomePopup_;
    std::shared_ptr<NotificationPopup> readyForGamePopup_;
    bool isInRemoving_ = false;
    bool isPowerBarHorizontal_ = false;
    int orientation_ = 0;
    double cuePowerbarScale_ = 0;
    bool bobbing_ = false;
    platform::ClockHandle frameHandle_ = 0;
    std::uint64_t backHandle_ = 0;
    bool hasBackHandle_ = false;
    platform::ListenerHandle backBtnListener_ = 0;
    // Listeners on the match: those of the build, and those of the start.
    std::vector<platform::ListenerHandle> buildListeners_, startListeners_;
    platform::ListenerHandle aimListener_ = 0, endListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
