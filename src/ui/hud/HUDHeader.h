#pragma once
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/hud/TurnTimer.h"

class PoolGame;

// The strip across the top of the match HUD: both players' avatars, cups
// and names, their group-ball icons, the two match clocks of an online match
// and the turn-timer dial. The local player sits on the leading side.
class HUDHeader : public platform::Container {
public:
    static constexpr float DESIGN_WIDTH = 800;
    static constexpr float DESIGN_HEIGHT = 94;

    HUDHeader() = default;
    ~HUDHeader() override;
    static std::shared_ptr<HUDHeader> create() { return std::make_shared<HUDHeader>(); }

    void initialize(PoolGame& game);
    // Whether player index 0 is on turn.
    void setPlayerTurn(bool isFirstPlayer);
    // The dial, once a frame.
    void update();
    void updateScaleFactor(double s) { setScale(static_cast<float>(s)); }
    // The match clocks, once a frame while they exist.
    void advanceTime(double time);
    void dispose() override;

    // A fixed design size, whatever the children measure.
    float width() override { return DESIGN_WIDTH * scaleX(); }
    float height() override { return DESIGN_HEIGHT * scaleY(); }

    // --- read by the HUD and the tests
    int playerOneIndex = 0, playerTwoIndex = 1;
    int playerOnTurnIndex = -1;
    long long p1TotalTime = 0, p2TotalTime = 0;
    bool isTimerOneRed = false, isTimerTwoRed = false;
    const TurnTimerPtr& turnTimeBar() const { return turnTimer_; }
    // Side 0 is the leading side, 1 the trailing side.
    const std::shared_ptr<platform::Image>& avatar(int side) const { return sides_[side & 1].avatar; }
    const MyLabelPtr& nameLabel(int side) const { return sides_[side & 1].name; }
    const MyLabelPtr& clockLabel(int side) const { return sides_[side & 1].clock; }
    const platform::DisplayObjectPtr& cupsBadge(int side) const { return sides_[side & 1].badge; }
    const std::vector<int>& pBalls(int side) const { return sides_[side & 1].balls; }
    const std::map<int, std::shared_ptr<platform::Image>>& pBallsImgsMap(int side) const {
        return sides_[side & 1].icons;
    }
    const std::vector<std::shared_ptr<platform::Image>>& pBallsHolders(int side) const {
        return sides_[side & 1].holders;
    }

private:
    struct Side {
        int playerIndex = 0;
        std::shared_ptr<platform::Image> avatar;
        platform::DisplayObjectPtr badge;
        MyLabelPtr name, clock;
        std::vector<int> balls;
        std::map<int, std::shared_ptr<platform::Image>> icons;
        std::vector<std::shared_ptr<platform::Image>> holders;
        float iconX0 = 0, slotX0 = 0;
        platform::ClockHandle relayout = 0;
    };
    void buildSide(int side);
    void onTurnStarted();
    void onTotalTimeLeft();
    void updateIcons(int side);
    void relayIcons(int side);
    void setSideAlpha(int side, float main, float balls);
    void stopListening();
    platform::FrameClock& clock() const;

    PoolGame* context_ = nullptr;
    std::array<Side, 2> sides_;
    TurnTimerPtr turnTimer_;
    platform::ListenerHandle turnListener_ = 0, totalListener_ = 0, removedListener_ = 0;
    platform::ClockHandle clockHandle_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
using HUDHeaderPtr = std::shared_ptr<HUDHeader>;
