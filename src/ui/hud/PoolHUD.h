#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Countdown.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/List.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/chat/ChatBubble.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/hud/BaseHud.h"
#include "ui/hud/HUDHeader.h"
#include "ui/hud/MessageLog.h"

class BallSpinSelector;
class ComponentsOrientationMap;
class ConfirmationPopup;
class PowerBar;
class PowerBarContainer;
class PreciseAimingArea;
struct ChatDataModel;

// The HUD of every match outside the tutorial: the header, the power bar,
// the fine-aim roller, the spin button, the menu and (online) the quick
// chat, the chat bubbles, the notices and the waiting indicators. It turns
// the player's use of them into calls on the match (`PoolGame`), lays
// itself out from the stage size in both layout directions and both bar
// orientations, and runs once a frame on the match's frame clock.
class PoolHUD : public BaseHud {
public:
    PoolHUD() = default;
    ~PoolHUD() override;
    static std::shared_ptr<PoolHUD> create() { return std::make_shared<PoolHUD>(); }

    // --- BaseHud
    void initialize(PoolGame& context, double width, double height) override;
    void setCallback_TapToAimOption(std::function<void()> callback) override { tapToAim = std::move(callback); }
    void updateSize(double width, double height, double scaleFactor) override;
    void tryQuit() override;
    void setOpponentOffline(bool offline) override { opponentOffline = offline; }
    void setOpponentTimeout(int milli) override { opponentTimeoutCountdown.setMillisecondsLeft(milli); }
    void dispose() override;

    void setPowerBarOrientation(int orientation);
    void notify(const std::string& msg) { messages->add(msg); }
    void advanceTime(double time);

    // The stage size from the last updateSize, whatever the children measure.
    float width() override { return static_cast<float>(_width); }
    float height() override { return static_cast<float>(_height); }
    double scaleFactor() const { return _scaleFactor; }

    // --- the pieces (read by the tests and the screen)
    PoolGame* context = nullptr;
    int playerIndex = 0;
    HUDHeaderPtr header;
    std::shared_ptr<PowerBarContainer> cuePowerBarContainer;
    std::shared_ptr<PreciseAimingArea> preciseAim;
    std::shared_ptr<BallSpinSelector> spinComponent;
    MyTextureButtonPtr menuBtn, chatBtn;
    std::shared_ptr<platform::Container> chatSprite;
    std::shared_ptr<platform::Quad> modalWall;
    std::function<void()> tapToAim;
    std::shared_ptr<ConfirmationPopup> exitAlert;

    // Notices and waiting indicators.
    MessageLogPtr messages;
    bool opponentOffline = false;
    Countdown opponentTimeoutCountdown{0};
    bool waitingForOpponentFlag = false, waitingForOpponentLabelFlag = false;
    double waitingForOpponentTime = 0;
    WaitingOppMsgPtr waitingForOpponentMsg;
    MyLabelPtr waitingForOpponentLabel;
    std::shared_ptr<platform::Image> slowConnectionIcon;
    int animationTime = 0;
    MyLabelPtr ballsDistributedLabel;
    double timeDistributedBalls = 0;
    std::size_t lastTurnBallsLength = 0;

    // Menu and quick chat.
    std::shared_ptr<platform::List> inGameMenu, chatList, emojiChatList;
    ChatBubblePtr myChatBubble, opponentChatBubble;
    double chatSendTime = 0;
    // The large spin selector while its overlay is open.
    std::shared_ptr<BallSpinSelector> spinSelector;

    PowerBar& powerBar() const;
    // Opens the drop-downs and the spin overlay as their buttons do.
    void openMenu();
    void openQuickChat();
    void openSpinOverlay();
    void closeSpinOverlay();
    void removeDropDowns();

private:
    void arrangeElements();
    void placeNotices();
    void onTurnStarted();
    void onTurnEnded();
    void onChatSend(int id);
    void onChatReceive(int id);
    void showPhrase(int id, bool mine);
    void placeBubble(ChatBubble& bubble, bool mine);
    void onMatchEnded();
    void onMenuRow(int index);
    void onChatRow(int id);
    void addModalWall();
    void stepSlowConnection();
    void stepWaiting(double time);
    void stepBallsLabel(double time);
    void removeExitAlert();
    const ComponentsOrientationMap& dir() const;
    platform::FrameClock& clock() const;

    double _width = 1, _height = 1, _scaleFactor = 1;
    platform::ClockHandle clockHandle_ = 0;
    std::vector<platform::ListenerHandle> gameListeners_;
    std::vector<std::pair<std::weak_ptr<platform::EventDispatcher>, platform::ListenerHandle>> ctrlListeners_;
    platform::ListenerHandle wallListener_ = 0;
    std::shared_ptr<platform::Tween> pulse_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
using PoolHUDPtr = std::shared_ptr<PoolHUD>;
