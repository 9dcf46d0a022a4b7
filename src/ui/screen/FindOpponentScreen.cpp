/*
 * Takes the player from the search for an opponent to the opened game screen. A finder reports
 * through three paths: a lock that closes the way back, a failure that reopens it and shows a
 * notice, and a start that fills the match parameters and reveals the opponent. After the reveal a
 * delayed call hands the parameters on. Ownership moves along this path: the finder is disposed
 * while the search runs but only released after a start, and the room connection is this screen's
 * to dispose until the parameters are handed over.
 */
#include "ui/screen/FindOpponentScreen.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

FindOpponentScreen::FindOpponentScreen() { setName("FindOpponentScreen"); }

FindOpponentScreen::~FindOpponentScreen() = default;

void FindOpponentScreen::setExtraData(const ExtraData& extra) {
    // A missing argument, or one of another type, leaves the flag at its default of false.
    if (const bool* plus = extraAt<bool>(extra, 0)) adept_ = *plus;
}

void FindOpponentScreen::initialize() {
    addToHistory = false;
    App& app = App::_I_();
    const auto& strings = app.languages->STRINGS();

    versus_ = VersusView::create();
    addChild(versus_);
    local_ = PlayerView::createLocal(*app.user->userData());
    local_->setName("localCard");
    addChild(local_);
    opponent_ = PlayerView::createOpponent(strings.searchingOpponent);
    opponent_->setName("opponentCard");
    addChild(opponent_);
    // The versus rays turn behind both cards.
    declareOverlap(versus_, local_);
    declareOverlap(versus_, opponent_);
    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("backBtn");
    back_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (backEnabled()) leave();
    });
    addChild(back_);

    // Callbacks below capture this token weakly; dispose resets it, so a call that arrives
    // afterwards returns before using the screen.
    std::weak_ptr<int> life = life_;
    pulse_ = platform::FrameClock::main().addFunction(
        [this, life](double dt) {
            if (life.expired()) return;
            pulseAge_ += dt;
            // The sine is mapped to 0..1 and then to an alpha between 0.2 and 0.6, over a period
            // of 2 seconds. The label starts at 0.4, peaks at 0.6 after 0.5 s and is faintest, at
            // 0.2, after 1.5 s.
            const double a = 0.2 + 0.4 * (0.5 + 0.5 * std::sin(std::numbers::pi * pulseAge_));
            opponent_->nameLabel()->setAlpha(static_cast<float>(a));
        },
        life);

    finder_ = MatchFinder::create();
    // The mode and the disconnect handler are set before doIt, so the search starts with both in
    // place.
    finder_->adeptMode = adept_;
    finder_->setDisconnectHandler([this, life](const platform::ServiceError&) {
        if (life.expired()) return;
        const auto& s = App::_I_().languages->STRINGS();
        onFailure(s.disconnectedFromServer, s.disconnected);
    });
    // The joiner is kept weakly because the finder is released in onStart, while startGame still
    // has to clear the joiner's lobby callbacks.
    joiner_ = finder_->joiner();
    finder_->doIt(
        [this, life](const MultiplayerParams& p, const MatchFinder::TotalTimes& t) {
            if (!life.expired()) onStart(p, t);
        },
        [this, life](bool locked) {
            if (!life.expired()) onLock(locked);
        },
        [this, life](const platform::ServiceError&) {
            if (life.expired()) return;
            const auto& s = App::_I_().languages->STRINGS();
            onFailure(s.failedToConnectToServer, s.connectionFailed);
        });
    refreshBack();
}

void FindOpponentScreen::onStageResize(const platform::Event*) {
    // A resize before initialize has built the cards has nothing to place.
    if (!local_) return;
    const float scale = static_cast<float>(App::DRAW_SCALE_FACTOR());
    setScale(scale);
    const auto& d = uiDirection();
    const float W = static_cast<float>(App::DESIGN_W()), H = App::DESIGH_H;
    const float mid = W / 2;
    const bool rtl = d.orientation < 0;
    versus_->setPosition(mid, H / 2 - 10);
    const float cardY = (H - PlayerView::HEIGHT) / 2;
    // The inner card edges stand CARD_GAP from the centre, 228 units apart in all. Right to left
    // swaps the two positions, so the local card is on the leading side in both directions.
    const float leadingX = mid - CARD_GAP - PlayerView::WIDTH, trailingX = mid + CARD_GAP;
    local_->setPosition(rtl ? trailingX : leadingX, cardY);
    opponent_->setPosition(rtl ? leadingX : trailingX, cardY);
    back_->validate();
    back_->setPosition(rtl ? W - 10 - back_->width() : 10, 10);
}

void FindOpponentScreen::refreshBack() {
    if (back_) back_->setEnabled(backEnabled());
}

void FindOpponentScreen::onLock(bool locked) {
    // Once the opponent has greeted, the way back stays closed whatever the lobby still reports.
    if (greeted_ || disposed_) return;
    locked_ = locked;
    refreshBack();
}

void FindOpponentScreen::onFailure(const std::string& message, const std::string& title) {
    if (greeted_ || disposed_) return;
    // A notice closed by the back key leaves the player here: the way back
    // must be open again.
    locked_ = false;
    refreshBack();
    auto popups = PopupController::instance();
    if (!popups) return;
    std::weak_ptr<int> life = life_;
    popups->quickAlertPopup(message, title, [life] {
        if (life.expired()) return;
        if (auto screens = ScreenController::instance()) screens->goBack(false);
    });
}

void FindOpponentScreen::onStart(const MultiplayerParams& result, const MatchFinder::TotalTimes& totalTimes) {
    if (disposed_) return;
    // From here backEnabled() is false for good: nothing resets greeted_, so neither the button
    // nor the back key can leave between the greeting and the match.
    greeted_ = true;
    refreshBack();

    auto p = std::make_shared<PoolGameInitParams>();
    p->remoteOrNull = result.remote;
    // The id is checked against both ends before it indexes the table list. An id outside it is
    // logged and tableType keeps the value it was created with, so the match can still start.
    if (result.tableId >= 0 && result.tableId < static_cast<int>(PoolGameInitParams::TABLE_TYPES.size()))
        p->tableType = PoolGameInitParams::TABLE_TYPES[static_cast<std::size_t>(result.tableId)];
    else
        Log::e("FindOpponentScreen: table id out of range: " + std::to_string(result.tableId));
    p->opponentTimeout = result.opponentTimeout;
    // The service decides who is first. If the local user is not, the local data goes to player2
    // and the network opponent becomes player1; the control types follow the people and not the
    // seats.
    auto& local = result.localUserIsFirst ? p->player1 : p->player2;
    auto& other = result.localUserIsFirst ? p->player2 : p->player1;
    local->userData = App::_I_().user->userData();
    local->controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
    other->userData = result.opponentUserData;
    other->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
    const std::vector<double> times{totalTimes[0], totalTimes[1]};
    p->setTotalTurnTimes(&times);
    params_ = p;

    // The joiner now belongs to the match.
    if (finder_) finder_->setDisconnectHandler(nullptr);
    // The finder is let go without dispose(), unlike in dropFinder, and the null member keeps a
    // later finish or dispose from ending the search objects the match now relies on.
    finder_ = nullptr;

    if (pulse_) platform::FrameClock::main().remove(pulse_);
    pulse_ = 0;
    // The pulse may have stopped anywhere between 0.2 and 0.6, so the label is put back to full
    // strength before the name is revealed.
    opponent_->nameLabel()->setAlpha(1);
    if (result.opponentUserData) opponent_->setUser(*result.opponentUserData);
    std::weak_ptr<int> life = life_;
    opponent_->scroller()->startReveal([this, life] {
        if (!life.expired()) onRevealed();
    });
}

void FindOpponentScreen::onRevealed() {
    opponent_->settle();
    if (auto& sounds = App::_I_().sounds) sounds->playOpponentFound();
    // A start already pending is replaced, so two reveals cannot open two games.
    cancelStart();
    std::weak_ptr<int> life = life_;
    startCall_ = platform::FrameClock::main().delayCall(
        [this, life] {
            if (life.expired()) return;
            // The call has fired, so its handle is cleared first and cancelStart has no stale
            // handle to remove.
            startCall_ = 0;
            startGame();
        },
        START_DELAY, life);
}

void FindOpponentScreen::cancelStart() {
    if (startCall_) platform::FrameClock::main().remove(startCall_);
    startCall_ = 0;
}

void FindOpponentScreen::startGame() {
    cancelStart();
    if (auto j = joiner_.lock()) j->clearLobbyCallbacks();
    if (!params_) {
        Log::e("No game params.");
        return;
    }
    // The parameters leave the member before the game screen opens. Opening it may dispose of this
    // screen, and dispose would close the room connection if params_ still held it.
    auto p = std::move(params_);
    params_ = nullptr;
    if (auto& open = MatchScreenHooks::openGameScreen()) open(p);
    else Log::e("FindOpponentScreen: no game screen to open");
}

void FindOpponentScreen::gotoPreviousScreen() {
    if (backEnabled()) leave();
}

void FindOpponentScreen::leave() {
    // The search ends before the screen changes, so no match can be reported while the player is
    // on the way out.
    dropFinder();
    if (auto screens = ScreenController::instance()) screens->goBack();
}

void FindOpponentScreen::dropFinder() {
    if (!finder_) return;
    auto f = std::move(finder_);
    finder_ = nullptr;
    f->dispose();
}

void FindOpponentScreen::finish(Callback finishedCallback) {
    // Leaving by whatever route ends the search before the exit animation begins. After a start
    // this does nothing, as the finder has already been released.
    dropFinder();
    BaseScr::finish(std::move(finishedCallback));
}

void FindOpponentScreen::dispose() {
    // The flag makes a second dispose harmless and also turns away lock, failure and start reports
    // raised while the finder is being dropped.
    if (disposed_) return;
    disposed_ = true;
    dropFinder();
    // A start still pending dies with the screen.
    cancelStart();
    // Never handed to a game screen: nobody else will leave that room.
    if (params_ && params_->remoteOrNull) params_->remoteOrNull->dispose();
    params_ = nullptr;
    if (pulse_) platform::FrameClock::main().remove(pulse_);
    pulse_ = 0;
    life_.reset();
    BaseScr::dispose();
}
