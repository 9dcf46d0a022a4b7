#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/screen/BaseScr.h"
#include "ui/tournament/TournamentState.h"

class ITournamentBackend;
class TournamentData;
class TournamentMatchJoiner;
class Scroller;
class TitleBar;
class PleaseWaitView;
class ConfirmationPopup;
struct PairData;
class ServerError;

// One league's live tournament: polls the back end for the bracket, keeps
// the bracket model and its round state, shows the round in the title bar
// and the break band, hosts the scrollable bracket, joins the player's match
// room once per round when the player's round starts, keeps the player
// informed while waiting there, and asks before a player still in the
// running leaves. Never kept in history. Extra data: the league id.
class TournamentChartScreen : public BaseScr {
public:
    enum class ScreenPhase { NOT_INIT, WAITING, LOADED, DISPOSED };

    static constexpr int LEAGUE_LEGENDS_ID = 1;
    static constexpr int LEAGUE_CHAMPIONS_ID = 2;
    static constexpr int LEAGUE_PROFESSIONALS_ID = 3;
    static constexpr double PING_PERIOD_PARTICIPANT = 0.88;
    static constexpr double PING_PERIOD_WATCHER = 6.18;
    static constexpr double LABELS_PERIOD = 0.5;
    static constexpr float AXIS_LOCK_DISTANCE = 32;
    // After a failed room join, the next attempt, while the round's entry deadline lasts.
    static constexpr double JOIN_RETRY_SECONDS = 2;
    // The range of an answer's time taken, and of a time shown as m:ss.
    static constexpr double MAX_UNIX_SECONDS = 1.0e11;
    static constexpr double MAX_SHOWN_SECONDS = 1.0e12;
    static constexpr const char* JUST_A_SECOND = "Just a second...";
    static constexpr const char* STARTING_MATCH = "Starting match.";

    TournamentChartScreen();
    ~TournamentChartScreen() override;

    void setExtraData(const ExtraData& extra) override;
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void advanceTime(double seconds);
    void gotoPreviousScreen() override;
    bool countsAsGameScreen() const override { return true; }
    void dispose() override;

    // The back end the screen polls: this one when set before the screen is
    // built, else the source's (tests), else `api` of App.
    std::shared_ptr<ITournamentBackend> backend;
    static std::function<std::shared_ptr<ITournamentBackend>()>& backendSource();

    // m:ss of whole seconds cut toward zero (no hours: 3600 s reads 60:00).
    static std::string toMinutesSeconds(double seconds);

    // What the screen holds, for tests and the test driver.
    int league() const { return league_; }
    ScreenPhase phase() const { return phase_; }
    const std::shared_ptr<TournamentData>& model() const { return model_; }
    bool localUserIsParticipant() const { return localUserIsParticipant_; }
    bool pinging() const { return pinging_; }
    double pingPeriod() const;
    const Clock& apiClock() const { return apiClock_; }
    double timeTotal() const { return timeTotal_; }
    std::int32_t lastEnteredMatch() const { return lastEnteredMatch_; }
    int lastRoundDeadline() const { return lastRoundDeadline_; }
    // A room join failed and is tried again at `JOIN_RETRY_SECONDS` while the deadline lasts.
    bool joinFailed() const { return joinFailed_; }
    const std::shared_ptr<TournamentMatchJoiner>& roomJoiner() const { return roomJoiner_; }
    const std::shared_ptr<Scroller>& bracket() const { return bracket_; }
    const std::shared_ptr<TitleBar>& titleBar() const { return titleBar_; }
    const std::shared_ptr<PleaseWaitView>& pleaseWait() const { return pleaseWait_; }
    const MyLabelPtr& waitText() const { return waitText_; }
    const MyTextureButtonPtr& backButton() const { return back_; }
    const MyTextureButtonPtr& findMeButton() const { return findMe_; }
    const std::shared_ptr<ConfirmationPopup>& stayWarning() const { return exitAlert_; }
    // Whether leaving now costs the player the place in the tournament.
    bool leavingIsDangerous() const;
    // The find-me button's action.
    void findMe();
    // Touches on the background, in stage pixels (the test driver and tests).
    void touchStart(platform::Point stagePoint);
    void touchMove(platform::Point stageMovement);
    void touchEnd();

private:
    void requestAllData();
    void requestCurrentData();
    void request(bool whole);
    void onInitialAnswer(const nlohmann::json& data);
    void onPollAnswer(const nlohmann::json& data);
    void onFailure(const ServerError& error, bool whole);
    void applyAnswerTime(const nlohmann::json& data);
    void onStateChange(TournamentState state);
    void roomCheck();
    void joinSlot(const PairData& slot);
    void leaveRoom();
    void onJoinFailed();
    void retryJoin();
    // The player's slot that a room join of this moment is for, or null.
    const PairData* joinCandidate() const;
    void updateLabels();
    void updatePleaseWait();
    void closeStayWarning();
    void buildTitleBar();

    int league_ = LEAGUE_LEGENDS_ID;
    ScreenPhase phase_ = ScreenPhase::NOT_INIT;
    std::shared_ptr<TournamentData> model_;
    bool localUserIsParticipant_ = false;
    bool pinging_ = false;
    Clock apiClock_;
    double timeTotal_ = 0, timeLastPing_ = 0, timeLastLabelsUpdate_ = 0;
    std::shared_ptr<TournamentMatchJoiner> roomJoiner_;
    std::int32_t lastEnteredMatch_ = -1;
    int lastRoundDeadline_ = -1;
    bool joinFailed_ = false;
    double joinRetryAt_ = 0;
    std::shared_ptr<ConfirmationPopup> exitAlert_;

    std::shared_ptr<platform::Image> background_, logo_;
    std::shared_ptr<Scroller> bracket_;
    std::shared_ptr<TitleBar> titleBar_;
    float titleBarWidth_ = 0;
    MyTextureButtonPtr back_, findMe_;
    MyLabelPtr waitText_;
    std::shared_ptr<PleaseWaitView> pleaseWait_;
    platform::ClockHandle frame_ = 0;
    platform::ListenerHandle touchListener_ = 0;

    // The bracket scroll's touch.
    platform::Point touchStart_;
    float sumX_ = 0, sumY_ = 0;
    bool allowX_ = false, allowY_ = false;

    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
