/*
 * Follows one league's tournament from the first request to leaving. The frame callback drives it:
 * it sends a request when the ping period has passed, and the answer builds the model the first
 * time and updates it after that. The model reports a change of round state, which may lead to
 * joining the player's match room; its time comes from the app's clock, which is set from the
 * answers. At most one request runs at a time, guarded by pinging_. Callbacks hold a weak copy of
 * life_, so after dispose they do nothing.
 */
#include "ui/tournament/TournamentChartScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "App.h"
#include "Log.h"
#include "data/remote/ITournamentBackend.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/playerio/TournamentMatchJoiner.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/PleaseWaitView.h"
#include "ui/tournament/Scroller.h"
#include "ui/tournament/TitleBar.h"
#include "ui/tournament/TournamentData.h"

namespace {
constexpr float LOGO_TOP = 130;
constexpr float BACKGROUND_SCALE = 10;

// A key whose value is JSON null counts as absent. The order of the tests matters: operator[] on a
// const object may only be used once the key is known to exist.
bool has(const nlohmann::json& data, const char* key) { return data.is_object() && data.contains(key) && !data[key].is_null(); }

const Strings& strings() { return App::_I_().languages->STRINGS(); }
} // namespace

TournamentChartScreen::TournamentChartScreen() { setName("TournamentChartScreen"); }

TournamentChartScreen::~TournamentChartScreen() = default;

// Must run before initialize, which picks the background and the title bar by league_. An entry of
// another type leaves the default league.
void TournamentChartScreen::setExtraData(const ExtraData& extra) {
    if (const int* id = extraAt<int>(extra, 0)) league_ = *id;
    else if (const std::int32_t* id32 = extraAt<std::int32_t>(extra, 0)) league_ = *id32;
}

// Example: 125.9 is cut to 125, giving 2 minutes and 5 seconds, so "2:05". For -65 the remainder
// is -5, and llabs keeps a second minus sign out: "-1:05".
std::string TournamentChartScreen::toMinutesSeconds(double seconds) {
    // NaN would pass through clamp unchanged, and casting it to an integer is undefined, so it
    // becomes 0 first.
    if (!std::isfinite(seconds)) seconds = 0;
    // Times from outside answers: held where the whole seconds stay countable.
    seconds = std::clamp(seconds, -MAX_SHOWN_SECONDS, MAX_SHOWN_SECONDS);
    const long long whole = static_cast<long long>(std::trunc(seconds));
    const long long minutes = whole / 60;
    const long long rest = std::llabs(whole % 60);
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// The function-local static is built on first use, so it is ready whenever a caller sets it. It is
// returned by reference so that assigning to the result replaces the source.
std::function<std::shared_ptr<ITournamentBackend>()>& TournamentChartScreen::backendSource() {
    static std::function<std::shared_ptr<ITournamentBackend>()> source;
    return source;
}

double TournamentChartScreen::pingPeriod() const {
    return !model_ || localUserIsParticipant_ ? PING_PERIOD_PARTICIPANT : PING_PERIOD_WATCHER;
}

void TournamentChartScreen::initialize() {
    // 1. Never kept in history.
    addToHistory = false;
    // 2. The back end, the clocks, the joiner and the views.
    App& app = App::_I_();
    // A back end already set on the screen wins, then the source's, then the app's.
    if (!backend && backendSource()) backend = backendSource()();
    if (!backend) backend = app.api;
    apiClock_ = Clock{};
    roomJoiner_ = RoomConnector::create<TournamentMatchJoiner>();

    background_ = UIImages::image("tournament-bg-" + std::to_string(league_));
    background_->setName("background");
    background_->setScale(BACKGROUND_SCALE);
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    background_->setMayLeaveScreen(true);
    addChild(background_);
    logo_ = UIImages::image("brand-logo");
    logo_->setName("brandLogo");
    addChild(logo_);
    bracket_ = Scroller::create();
    addChild(bracket_);
    buildTitleBar();
    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("backBtn");
    addChild(back_);
    findMe_ = MyTextureButton::fromName("findme-btn");
    findMe_->setName("findMeBtn");
    // Stays off until updateLabels finds the user among the participants.
    findMe_->setEnabled(false);
    addChild(findMe_);
    waitText_ = MyLabel::create(JUST_A_SECOND);
    waitText_->setName("justASecond");
    waitText_->style(UITheme::TEXT_FORMAT_30);
    waitText_->setVisible(false);
    addChild(waitText_);
    pleaseWait_ = PleaseWaitView::create();
    pleaseWait_->setVisible(false);
    // The panel covers the bottom of the bracket while the player waits.
    pleaseWait_->setLayoutRole(platform::LayoutRole::Over);
    addChild(pleaseWait_);
    // The bracket scrolls behind the logo's place, under the bar and its buttons.
    declareOverlap(logo_, bracket_);
    declareOverlap(bracket_, back_);
    declareOverlap(bracket_, findMe_);

    // The listeners must capture the weak pointer: a shared copy would keep the token alive, and
    // expired() would never become true after dispose.
    std::weak_ptr<int> life = life_;
    back_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) gotoPreviousScreen();
    });
    findMe_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) findMe();
    });
    touchListener_ = background_->addEventListener(platform::DisplayEvents::TOUCH, [this, life](platform::Event& e) {
        if (life.expired()) return;
        auto* te = platform::TouchEvent::from(e);
        if (!te) return;
        // A drag is handed on as the step since the previous touch point, not as a position;
        // touchMove adds the steps up.
        if (auto t = te->getTouch(background_.get(), platform::TouchPhase::Began)) touchStart({t->globalX, t->globalY});
        else if (auto m = te->getTouch(background_.get(), platform::TouchPhase::Moved))
            touchMove({m->globalX - m->previousGlobalX, m->globalY - m->previousGlobalY});
        else if (te->getTouch(background_.get(), platform::TouchPhase::Ended)) touchEnd();
    });
    // Touches reach the background once the bracket exists.
    background_->setTouchable(false);
    frame_ = platform::FrameClock::main().addFunction(
        [this, life](double dt) {
            if (!life.expired()) advanceTime(dt);
        },
        life);
    // 3. The first request.
    requestAllData();
    onStageResize();
}

// Builds the bar, or replaces it when the design width has changed. The texts and the place among
// the children are carried over, so a resize neither blanks the bar nor changes what it is drawn
// above.
void TournamentChartScreen::buildTitleBar() {
    const float W = static_cast<float>(App::DESIGN_W());
    if (titleBar_ && titleBarWidth_ == W) return;
    std::string left, right;
    int at = -1;
    if (titleBar_) {
        left = titleBar_->textLeft();
        right = titleBar_->textRight();
        // The index has to be found before the old bar is removed; -1 means there was no bar and
        // the new one goes on top.
        for (std::size_t i = 0; i < numChildren(); ++i)
            if (getChildAt(static_cast<int>(i)).get() == titleBar_.get()) at = static_cast<int>(i);
        removeChild(titleBar_.get(), true);
    }
    titleBar_ = TitleBar::create(league_);
    titleBarWidth_ = W;
    titleBar_->setTextLeft(left);
    titleBar_->setTextRight(right);
    // The bar lies over the bracket that scrolls under it.
    titleBar_->setLayoutRole(platform::LayoutRole::Over);
    if (at >= 0) addChildAt(titleBar_, at);
    else addChild(titleBar_);
}

// Lays everything out in design units, with the scale put on the whole screen. Does nothing until
// initialize has made the bracket.
void TournamentChartScreen::onStageResize(const platform::Event*) {
    if (!bracket_) return;
    const float scale = static_cast<float>(App::DRAW_SCALE_FACTOR());
    setScale(scale);
    const float W = static_cast<float>(App::DESIGN_W()), H = App::DESIGH_H;
    // In right-to-left languages the back and find-me buttons swap corners.
    const bool rtl = uiDirection().orientation < 0;
    background_->setPosition((W - background_->width()) / 2, (H - background_->height()) / 2);
    logo_->setPosition((W - logo_->width()) / 2, LOGO_TOP);
    buildTitleBar();
    titleBar_->setPosition(0, 0);
    // Validated first, so that the width used for the right-hand position is up to date.
    back_->validate();
    back_->setPosition(rtl ? W - 10 - back_->width() : 10, 10);
    findMe_->validate();
    findMe_->setPosition(rtl ? 10 : W - 10 - findMe_->width(), 10);
    waitText_->validate();
    waitText_->setPosition((W - waitText_->width()) / 2, (H - waitText_->height()) / 2);
    pleaseWait_->setWidth(W);
    // The panel takes the bottom quarter: with a height of 1000 it would run from 750 to 1000.
    pleaseWait_->setHeight(H / 4);
    pleaseWait_->setPosition(0, H - H / 4);
    bracket_->viewBounds = {0, 0, W, H};
    bracket_->onSizeUpdated();
}

// --- requests

void TournamentChartScreen::requestAllData() { request(true); }
void TournamentChartScreen::requestCurrentData() { request(false); }

// Sends either the whole-bracket request or the current-data one, and routes the answer to the
// matching handler. Without a back end pinging_ stays false.
void TournamentChartScreen::request(bool whole) {
    if (!backend) return;
    // Set before the call, so that an answer arriving during the call can still clear it.
    pinging_ = true;
    std::weak_ptr<int> life = life_;
    auto onData = [this, life, whole](const nlohmann::json& data) {
        if (life.expired()) return;
        if (whole) onInitialAnswer(data);
        else onPollAnswer(data);
    };
    auto onFail = [this, life, whole](const ServerError& e) {
        if (!life.expired()) onFailure(e, whole);
    };
    if (whole) backend->getTournamentAllData(league_, onData, onFail);
    else backend->getTournamentCrrData(league_, onData, onFail);
}

// A network error leaves pinging_ set, so no period sends a request while the player decides;
// choosing to retry repeats the same kind of request. The other errors clear the flag.
void TournamentChartScreen::onFailure(const ServerError& error, bool whole) {
    if (phase_ == ScreenPhase::DISPOSED) return;
    if (ServerUtils::isNetworkError(error)) {
        std::weak_ptr<int> life = life_;
        ServerUtils::handleNetworkError(
            error,
            [this, life, whole] {
                if (life.expired()) return;
                request(whole);
            },
            [] { App::_I_().exitAlert(); });
        return;
    }
    // Any other failure shows nothing, but polling goes on: the next period sends again.
    Log::ee("TournamentChartScreen: the tournament request failed: $$", error.toString());
    pinging_ = false;
}

// Builds the model from the first answer that carries "td". Until one arrives the phase is
// WAITING, in which advanceTime keeps asking for the whole data.
void TournamentChartScreen::onInitialAnswer(const nlohmann::json& data) {
    pinging_ = false;
    if (phase_ == ScreenPhase::DISPOSED) return;
    // A second model would lose the round state and the callback of the first, so a late whole
    // answer is dropped.
    if (model_) {
        Log::e("Tournament Screen data already initialized, cannot initialize twice!");
        return;
    }
    if (!has(data, "td")) {
        Log::i(phase_ == ScreenPhase::WAITING ? "Data is still missing" : "Data missing");
        phase_ = ScreenPhase::WAITING;
        return;
    }
    App& app = App::_I_();
    auto clock = app.clock;
    // The model reads the app's clock rather than apiClock_; onStateChange brings the first in
    // line with the second. The lambda shares ownership of the clock, and without one the time
    // reads 0.
    auto model = std::make_shared<TournamentData>([clock] { return clock ? clock->unixSeconds() : 0.0; });
    const auto& user = app.user ? app.user->userData() : nullptr;
    const std::int32_t myId = user ? static_cast<std::int32_t>(user->id) : -10;
    // A failed build counts as waiting too: model_ is still null, so the next whole answer gets a
    // new try.
    if (!model->initialize(data, myId)) {
        Log::e("TournamentChartScreen: the bracket cannot be built from the answer");
        phase_ = ScreenPhase::WAITING;
        return;
    }
    model_ = model;
    std::weak_ptr<int> life = life_;
    // Set after the model has been initialized, so the screen hears only of changes from here on.
    model_->callback_OnStateChange = [this, life](TournamentState s) {
        if (!life.expired()) onStateChange(s);
    };
    bracket_->initialize(model_, TitleBar::HEIGHT);
    background_->setTouchable(true);
    applyAnswerTime(data);
    // The first answer may come before initialize has done its own layout, and findMe needs the
    // bracket's view bounds.
    onStageResize();
    findMe();
    phase_ = ScreenPhase::LOADED;
    localUserIsParticipant_ = model_->usersData.count(model_->myID) > 0;
    // applyAnswerTime has already drawn the labels, but before localUserIsParticipant_ was known;
    // this second pass is what enables the find-me button.
    updateLabels();
}

// Handles three kinds of answer: without a numeric "t" it is only logged, with "t" but no "td" the
// tournament has ended, and with both the model is updated. The room check follows in each case.
void TournamentChartScreen::onPollAnswer(const nlohmann::json& data) {
    pinging_ = false;
    if (phase_ == ScreenPhase::DISPOSED) return;
    if (!has(data, "t") || !data["t"].is_number()) {
        Log::e("Tournament data INVALID (no 't' property found)");
    } else if (!has(data, "td")) {
        // From here advanceTime sends no more requests, and leavingIsDangerous no longer holds the
        // player back.
        if (model_) model_->isOver = true;
    } else if (model_) {
        model_->update(data);
        applyAnswerTime(data);
        // Comes after the model's update, since the bracket draws from that model.
        bracket_->onDataUpdated();
    }
    roomCheck();
}

// Moves apiClock_ only when the answer disagrees with it. Answers carry whole seconds, so being up
// to one second behind is expected: at 1000.6 an answer of 1000 is ignored, while 1001 or 999 sets
// the clock.
void TournamentChartScreen::applyAnswerTime(const nlohmann::json& data) {
    if (has(data, "t") && data["t"].is_number()) {
        const double t = std::trunc(data["t"].get<double>());
        const double now = apiClock_.unixSeconds();
        // A time no clock can stand at is not taken.
        const bool sane = std::isfinite(t) && t >= 0 && t <= MAX_UNIX_SECONDS;
        if (!sane) Log::e("TournamentChartScreen: an answer's time is out of range");
        else if (t > now || t < now - 1) apiClock_.setToUnixSeconds(t);
    }
    updateLabels();
}

// --- the frame

void TournamentChartScreen::advanceTime(double seconds) {
    if (phase_ == ScreenPhase::DISPOSED) return;
    waitText_->setVisible(phase_ == ScreenPhase::WAITING);
    // While an error is being handled timeTotal_ stands still, and with it the ping period, the
    // label period and the wait before a join retry.
    if (ServerUtils::isErrorHandled()) return;
    timeTotal_ += seconds;
    if (phase_ == ScreenPhase::WAITING) {
        if (!pinging_ && timeTotal_ >= timeLastPing_ + pingPeriod()) {
            requestAllData();
            // The period is counted from sending, not from the answer. With 0.88 s, a request sent
            // at 10.00 is followed by the next at 10.88 or later, once the first has been
            // answered.
            timeLastPing_ = timeTotal_;
        }
        return;
    }
    if (phase_ != ScreenPhase::LOADED || !model_) return;
    bracket_->advanceTime(seconds);
    model_->advanceTime(seconds);
    // The model's step can call back into the screen, so the phase is checked again before a
    // request goes out.
    if (phase_ == ScreenPhase::DISPOSED) return;
    if (!model_->isOver && !pinging_ && timeTotal_ >= timeLastPing_ + pingPeriod()) {
        requestCurrentData();
        timeLastPing_ = timeTotal_;
    }
    if (timeTotal_ - timeLastLabelsUpdate_ > LABELS_PERIOD) updateLabels();
    retryJoin();
    updatePleaseWait();
}

// The panel shows in two cases: connected to a match room, or waiting to retry a failed join.
// Being connected takes precedence for the text.
void TournamentChartScreen::updatePleaseWait() {
    const bool waiting = roomJoiner_ && !roomJoiner_->disposed() && roomJoiner_->isConnected();
    pleaseWait_->setVisible(waiting || joinFailed_);
    if (!waiting) {
        if (joinFailed_) pleaseWait_->setText(strings().failedToConnectToServer);
        return;
    }
    if (roomJoiner_->matchStarted) {
        pleaseWait_->setText(STARTING_MATCH);
        return;
    }
    const double left = model_ ? model_->currentRoundDeadlineTimeLeft() : 0;
    // Once the deadline has passed the second line is left empty instead of showing a negative
    // time.
    pleaseWait_->setText(strings().pleaseStayOnScreen + "\n" + (left > 0 ? toMinutesSeconds(left) : std::string()));
}

// --- round states and the match room

void TournamentChartScreen::onStateChange(TournamentState state) {
    if (!model_) return;
    Log::ii("TOURNAMENT STATE is now $$ (round $$)", state.toString(), model_->currentRoundNumber());
    App& app = App::_I_();
    if (app.clock) app.clock->setToUnixSeconds(apiClock_.unixSeconds());
    const PairData* slot = joinCandidate();
    // Joining happens once per round although two states allow it. After a join in round 2
    // lastRoundDeadline_ is 2, so a further change in round 2 is dropped, and round 3 passes
    // because 2 is less than 3. A lastEnteredMatch_ of -1 means no match.
    const bool drop = !slot || lastRoundDeadline_ >= model_->currentRoundNumber() ||
                      (lastEnteredMatch_ > 0 && lastEnteredMatch_ == slot->matchID);
    if (!drop) joinSlot(*slot);
    updateLabels();
}

// The result points to a slot obtained from the model, so callers use it at once and do not keep
// it.
const PairData* TournamentChartScreen::joinCandidate() const {
    if (!model_) return nullptr;
    const TournamentState state = model_->state;
    const bool candidateState =
        state == TournamentState::PRE_ROUND_DEADLINE || (state == TournamentState::ROUND_IN_PROGRESS && model_->currentRoundMatchesLeft > 0);
    if (!candidateState) return nullptr;
    const PairData* slot = model_->getPair(model_->myRoundIndex, model_->myMatchIndex);
    // The player's slot may belong to a round other than the current one, for which there is
    // nothing to join yet.
    if (!slot || slot->isOver() || slot->roundIndex != model_->currentRoundIndex) return nullptr;
    return slot;
}

// Only notes the failure; the new attempt is made by retryJoin in a later frame. After a failure
// at 30.0 it is due at 32.0 in timeTotal_.
void TournamentChartScreen::onJoinFailed() {
    if (phase_ == ScreenPhase::DISPOSED || !model_) return;
    // Not joined after all: shown, and tried again while the entry deadline lasts.
    lastEnteredMatch_ = -1;
    joinFailed_ = model_->currentRoundDeadlineTimeLeft() > 0;
    joinRetryAt_ = timeTotal_ + JOIN_RETRY_SECONDS;
}

// Calls joinSlot directly, since the once-per-round test in onStateChange would reject a second
// attempt in the same round.
void TournamentChartScreen::retryJoin() {
    if (!joinFailed_ || timeTotal_ < joinRetryAt_) return;
    // Cleared before the deadline test, so that the failure message goes away when no time is left
    // to enter.
    joinFailed_ = false;
    if (!model_ || model_->currentRoundDeadlineTimeLeft() <= 0) return;
    if (const PairData* slot = joinCandidate()) joinSlot(*slot);
}

// Needs model_ to be set, which both callers have checked. Asking again for the match already
// connected changes nothing.
void TournamentChartScreen::joinSlot(const PairData& slot) {
    if (roomJoiner_ && !roomJoiner_->disposed() && roomJoiner_->isConnected() && roomJoiner_->matchId == slot.matchID) {
        Log::e("Tournament screen tried to join match room multiple times.");
        return;
    }
    // A disposed joiner cannot serve another match; a live one is used again, with its failure
    // callback set anew below.
    if (!roomJoiner_ || roomJoiner_->disposed()) roomJoiner_ = RoomConnector::create<TournamentMatchJoiner>();
    std::weak_ptr<int> life = life_;
    roomJoiner_->callback_onFailure = [this, life](const platform::ServiceError& e) {
        if (life.expired()) return;
        Log::ee("TournamentChartScreen: the match room could not be joined: $$ $$", e.code, e.message);
        onJoinFailed();
    };
    joinFailed_ = false;
    Log::ii("Will try to be online for match #$$", slot.matchID);
    roomJoiner_->joinTournamentGameRoom(slot.u1.userID, slot.u2.userID, league_, slot.roundIndex, slot.matchID);
    lastEnteredMatch_ = slot.matchID;
    // Remembers the round even if the room is left later, so leaving does not lead to a new join
    // in the same round.
    lastRoundDeadline_ = model_->currentRoundNumber();
}

// Run after a poll answer, to leave a room that has no further use: its match is over, or the
// round is no longer in a state for playing. It acts only while time remains before the round's
// start.
void TournamentChartScreen::roomCheck() {
    if (!model_ || !roomJoiner_ || roomJoiner_->disposed() || !roomJoiner_->isConnected()) return;
    if (model_->currentRoundStartTimeLeft() <= 0) return;
    // Looked up by the joiner's match, since the player's own slot may have moved on to another
    // round.
    const PairData* slot = model_->getPairByMatchID(roomJoiner_->matchId);
    if (slot && slot->isOver()) {
        leaveRoom();
        return;
    }
    const TournamentState s = model_->state;
    if (s != TournamentState::PRE_ROUND_DEADLINE && s != TournamentState::ROUND_IN_PROGRESS) leaveRoom();
}

void TournamentChartScreen::leaveRoom() {
    if (!roomJoiner_) return;
    // Once the match has started the connection belongs to the game and has to be kept.
    if (roomJoiner_->matchStarted) {
        Log::e("Tournament screen tried to disconnect from ongoing match room.");
        return;
    }
    roomJoiner_->leaveCurrentRoom();
    lastEnteredMatch_ = -1;
}

// --- labels

void TournamentChartScreen::updateLabels() {
    // Calls from other places restart the half-second period as well.
    timeLastLabelsUpdate_ = timeTotal_;
    if (!titleBar_) return;
    const Strings& s = strings();
    std::string left, right;
    if (model_) {
        const TournamentState st = model_->state;
        const std::string round = s.round + std::to_string(model_->currentRoundNumber());
        if (st == TournamentState::PRE_TOURNAMENT) {
            left = s.tournamentStartsIn;
        } else if (st == TournamentState::POST_TOURNAMENT) {
            left = s.tournamentOver;
        } else if (st == TournamentState::BREAKTIME) {
            left = round;
        } else if (st == TournamentState::PRE_ROUND_START) {
            left = round;
            right = s.isAboutToStart + toMinutesSeconds(model_->currentRoundStartTimeLeft());
        } else if (st == TournamentState::PRE_ROUND_DEADLINE || st == TournamentState::ROUND_IN_PROGRESS) {
            left = round;
            right = s.inProgress + std::to_string(model_->currentRoundMatchesLeft) + s.matchesLeft;
        }
        auto& band = bracket_->breakTimeFloaty;
        if (band) {
            band->setEnabled(model_->breakRoundIndex > 0);
            // During a break the band counts down and floats; otherwise it shows the break's full
            // length and stays in place.
            if (st == TournamentState::BREAKTIME) {
                band->setText(s.breakTime + toMinutesSeconds(model_->breakTimeLeft()));
                band->setFloating(true);
            } else {
                band->setText(s.breakTime + toMinutesSeconds(model_->breakDuration));
                band->setFloating(false);
            }
        }
    }
    titleBar_->setTextLeft(left);
    titleBar_->setTextRight(right);
    findMe_->setEnabled(localUserIsParticipant_);
}

// --- find me, touches, leaving

void TournamentChartScreen::findMe() {
    if (!model_ || !bracket_) return;
    bracket_->tweenToIndex(model_->myRoundIndex, model_->myMatchIndex);
}

// Starts a drag with both axes open and stops any scroll still running. The start point is kept in
// the bracket's own coordinates.
void TournamentChartScreen::touchStart(platform::Point stagePoint) {
    if (!bracket_) return;
    touchStart_ = bracket_->globalToLocal(stagePoint);
    allowX_ = allowY_ = true;
    sumX_ = sumY_ = 0;
    bracket_->haltScroll();
}

void TournamentChartScreen::touchMove(platform::Point stageMovement) {
    if (!bracket_ || (!allowX_ && !allowY_)) return;
    // Stage pixels are turned into design units; the lower limit avoids a division by zero.
    const float s = std::max(1e-6f, static_cast<float>(App::DRAW_SCALE_FACTOR()));
    const float dx = stageMovement.x / s, dy = stageMovement.y / s;
    sumX_ += std::fabs(dx);
    sumY_ += std::fabs(dy);
    // Once the path is longer than 32 units the drag keeps to its stronger axis. With 10 across
    // and 25 down the sum is 35, so only vertical movement remains; a tie goes to horizontal.
    if (allowX_ && allowY_ && sumX_ + sumY_ > AXIS_LOCK_DISTANCE) {
        if (sumY_ > sumX_) allowX_ = false;
        else allowY_ = false;
    }
    bracket_->scroll(allowX_ ? -dx : 0, allowY_ ? dy : 0, touchStart_);
}

// With both axes closed, touchMove ignores further steps until the next touchStart.
void TournamentChartScreen::touchEnd() {
    allowX_ = allowY_ = false;
    sumX_ = sumY_ = 0;
}

bool TournamentChartScreen::leavingIsDangerous() const {
    if (!model_ || !localUserIsParticipant_ || model_->isOver) return false;
    const PairData* mine = model_->getPair(model_->myRoundIndex, model_->myMatchIndex);
    if (!mine) return false;  // no slot: dropped out
    const UserBadgeData& seat = mine->u1.userID == model_->myID ? mine->u1 : mine->u2;
    // Only a finished match without a win puts the player out. A winner whose slot is over still
    // counts as in the running and gets the warning.
    const bool droppedOut = mine->isOver() && !seat.hasWon;
    return !droppedOut;
}

// Leaves at once when nothing is at stake, otherwise asks first. Going back is then left to the
// popup's confirming answer.
void TournamentChartScreen::gotoPreviousScreen() {
    if (phase_ == ScreenPhase::DISPOSED) return;
    auto screens = ScreenController::instance();
    if (!leavingIsDangerous()) {
        if (screens) screens->goBack(true);
        return;
    }
    // A second press while the question is open must not stack another popup.
    if (exitAlert_) return;
    auto popups = PopupController::instance();
    if (!popups) return;
    const Strings& s = strings();
    std::weak_ptr<int> life = life_;
    exitAlert_ = std::make_shared<ConfirmationPopup>(
        s.toParticipateMustStay, s.areYouSureLeave,
        [this, life] {
            if (life.expired()) return;
            closeStayWarning();
            if (auto sc = ScreenController::instance()) sc->goBack(false);
        },
        [this, life] {
            if (!life.expired()) closeStayWarning();
        });
    exitAlert_->setName("stayWarning");
    // The back action on the popup means staying, the same as declining.
    exitAlert_->setBackAnswer([this, life] {
        if (!life.expired()) closeStayWarning();
    });
    popups->showPopupInstance(exitAlert_);
}

void TournamentChartScreen::closeStayWarning() {
    if (!exitAlert_) return;
    // Moved to a local first, so exitAlert_ is already null if the removal leads back here, while
    // the popup lives until the call returns.
    auto p = std::move(exitAlert_);
    exitAlert_ = nullptr;
    if (auto popups = PopupController::instance()) popups->removePopup(p);
}

// Runs once; later calls return at the first line. The room is left only if its match has not
// started, so a game that is beginning keeps its connection.
void TournamentChartScreen::dispose() {
    if (phase_ == ScreenPhase::DISPOSED) return;
    if (roomJoiner_ && !roomJoiner_->disposed() && roomJoiner_->isConnected() && !roomJoiner_->matchStarted) {
        roomJoiner_->leaveCurrentRoom();
        lastEnteredMatch_ = -1;
    }
    closeStayWarning();
    if (frame_) platform::FrameClock::main().remove(frame_);
    frame_ = 0;
    phase_ = ScreenPhase::DISPOSED;
    if (background_ && touchListener_) background_->removeEventListener(touchListener_);
    touchListener_ = 0;
    // Ends the token before the base class is disposed, which turns callbacks still to come from
    // requests, popups and the joiner into no-ops.
    life_.reset();
    BaseScr::dispose();
}
