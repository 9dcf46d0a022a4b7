#pragma once
#include <memory>

#include "billiard/PoolGameInitParams.h"
#include "platform/anim/FrameClock.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "ui/component/MyTextureButton.h"
#include "ui/matchmaking/MatchFinder.h"
#include "ui/matchmaking/PlayerView.h"
#include "ui/matchmaking/VersusView.h"
#include "ui/screen/BaseScr.h"

class NotificationPopup;

// Between the main menu's 1-on-1 buttons and an online quick match: the
// local card, the versus emblem and the opponent's card, whose avatar spins
// while the finder waits in the lobby. The greeting reveals the opponent;
// 2 s after the reveal the game screen opens with the match's set-up.
// Extra data: the 1-on-1 Plus flag (false when missing).
class FindOpponentScreen : public BaseScr {
public:
    static constexpr double START_DELAY = 2;
    static constexpr float CARD_GAP = 114;  // inner card edges from the centre

    FindOpponentScreen();
    ~FindOpponentScreen() override;

    void setExtraData(const ExtraData& extra) override;
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void finish(Callback finishedCallback) override;
    void gotoPreviousScreen() override;
    bool countsAsGameScreen() const override { return true; }
    void dispose() override;

    bool adeptMode() const { return adept_; }
    bool backEnabled() const { return !greeted_ && !locked_; }
    bool locked() const { return locked_; }
    bool greeted() const { return greeted_; }
    bool startPending() const { return startCall_ != 0; }
    const std::shared_ptr<MatchFinder>& finder() const { return finder_; }
    const std::shared_ptr<PoolGameInitParams>& gameParams() const { return params_; }
    const std::shared_ptr<PlayerView>& localView() const { return local_; }
    const std::shared_ptr<PlayerView>& opponentView() const { return opponent_; }
    const std::shared_ptr<VersusView>& versusView() const { return versus_; }
    const MyTextureButtonPtr& backButton() const { return back_; }

private:
    void onLock(bool locked);
    void onFailure(const std::string& message, const std::string& title);
    void onStart(const MultiplayerParams& result, const MatchFinder::TotalTimes& totalTimes);
    void onRevealed();
    void startGame();
    void leave();
    void dropFinder();
    void refreshBack();
    void cancelStart();

    bool adept_ = false;
    bool locked_ = false, greeted_ = false, disposed_ = false;
    std::shared_ptr<MatchFinder> finder_;
    std::weak_ptr<QuickMatchJoiner> joiner_;
    std::shared_ptr<PoolGameInitParams> params_;
    std::shared_ptr<PlayerView> local_, opponent_;
    std::shared_ptr<VersusView> versus_;
    MyTextureButtonPtr back_;
    platform::ClockHandle pulse_ = 0, startCall_ = 0;
    double pulseAge_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
