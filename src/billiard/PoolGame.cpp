/*
 * Runs one pool match from set-up to disposal. A frame clock drives it, and a rules object decides
 * when turns start and end. Set-up wires the world, the players' controllers and the rules
 * together. After that a shared phase decides what is allowed, and entering or leaving aiming
 * connects or disconnects the current player's controls. A shot goes from the controller through a
 * possible hold into the physics world, whose collision callbacks fill a shot report that the
 * rules receive once the world has come to rest. initialize() must come before startGame(), and
 * catch-up data parsed by the first is used up by the second and by the next turn start.
 */
#include "billiard/PoolGame.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "FPSTracker.h"
#include "Log.h"
#include "billiard/IBreakShotGate.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/LocalPlayerController.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "billiard/sound/IGameSoundsController.h"
#include "billiard/world/Pocket.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/UserPreferences.h"
#include "data/model/CueDataModel.h"
#include "data/model/HonorDataModel.h"
#include "data/remote/IHonorRequests.h"
#include "data/user/IHonorHolder.h"
#include "engine/rejoin/IRejoinRecord.h"
#include "global/Config.h"
#include "lang/Strings.h"
#include "platform/json/JsonParse.h"
#include "platform/physics/DetMath.h"
#include "platform/runtime/Runtime.h"
#include "ui/notifications/IHonorCards.h"
#include "ui/popups/IQuickPopups.h"
#include "ui/screen/IMatchScreens.h"
#include "utils/Callbacks.h"
#include "utils/MoreMath.h"
#include "utils/PseudoRandom.h"

using platform::DetMath;
using platform::Vec2;

namespace {
constexpr int QUALITY_FPS_LIMIT = 23;
constexpr int QUALITY_FPS_SAMPLES = 4;
// Ball indexes run from 0, the cue ball, to 15. Indexes from outside are tested with this before
// they reach ball(), which does no range check of its own.
bool validBall(int i) { return i >= 0 && i < 16; }
} // namespace

// The clock is kept by address and is used again in dispose(), so it must outlive this object.
PoolGame::PoolGame(PoolGameServices services, platform::FrameClock& clock)
    : frameClock(&clock), services_(std::move(services)) {}

// A match already disposed by hand passes through here without effect, because dispose() returns
// at once when initialized_ is false.
PoolGame::~PoolGame() { dispose(); }

// ---------------------------------------------------------------- set-up

void PoolGame::initialize(PoolGameInitParams& params) {
    if (initialized_) {
        Log::e("PoolGame: initialize called twice");
        return;
    }
    initialized_ = true;
    // 1
    config = params.gameConfig ? params.gameConfig : std::make_shared<PoolConfig>();
    localControl = std::make_shared<PlayerControlEventDispatcher>();
    // 2
    clockHandle_ = frameClock->addFunction([this](double dt) { advanceTime(dt); }, life_.watch());
    // 3
    world = std::make_unique<PoolWorld>();
    // The rack may be null when no factory is supplied, so later uses of world->rack() test it
    // first.
    world->initalize(services_.makeRack ? services_.makeRack(*this) : nullptr, params.tableType,
                     services_.drawing.get());
    auto hooks = std::make_shared<PoolWorldCallbacks>();
    hooks->onWorldAsleep = [this] { onWorldAsleep(); };
    hooks->onBallPocketed = [this](Ball& b, Pocket& p) { onBallPocketed(b, static_cast<int>(p.index)); };
    hooks->onBallHitBall = [this](Ball& a, Ball& b, double s) { onBallHitBall(a, b, s); };
    hooks->onBallHitRailing = [this](Ball& b, Railing&, double s) { onBallHitRailing(b, s); };
    world->setCallbacks(hooks);
    // 4
    listeners_.onChangePower = [this](platform::Event&) {
        // This one set of handlers serves both players: setPhase() adds it to the current player's
        // controller on entering aiming and removes it on leaving.
        dispatchEventWith(PoolGameEvents::PLAYER_CHANGE_POWER, currentPlayer().ctrlPtr());
    };
    listeners_.onChangeAngle = [this](platform::Event&) {
        dispatchEventWith(PoolGameEvents::PLAYER_CHANGE_ANGLE, currentPlayer().ctrlPtr());
    };
    listeners_.onBallDragBegin = [this](platform::Event&) { onDragBegin(); };
    listeners_.onBallDragMove = [this](platform::Event& e) {
        // The NaN default marks an event that carries no point; onDragMove() drops coordinates
        // that are not finite.
        const Vec2 v = e.dataAs<Vec2>(Vec2(NAN, NAN));
        onDragMove(v.x, v.y);
    };
    listeners_.onBallDragEnd = [this](platform::Event&) { onDragEnd(); };
    listeners_.onPlayShot = [this](platform::Event&) { onShotRequest(); };
    // 5
    online_ = params.isOnlineMatch();
    const std::array<std::shared_ptr<PlayerInitialParams>, 2> entries{params.player1, params.player2};
    for (std::size_t i = 0; i < 2; ++i) {
        // An absent entry becomes a default one with no user data and a NaN total time, so that
        // player gets no total timer.
        auto entry = entries[i] ? entries[i] : std::make_shared<PlayerInitialParams>();
        auto p = std::make_shared<Player>();
        p->setUserData(entry->userData, services_.config.get());
        std::shared_ptr<PlayerController> ctrl;
        if (entry->controlType == PoolGameInitParams::CONTROL_TYPE_NETWORK) {
            if (OnlineMatchHooks::makeRemoteController) ctrl = OnlineMatchHooks::makeRemoteController(*this);
            if (!ctrl) {
                Log::e("PoolGame: no replaying controller installed for the opponent");
                // A plain controller marked as not local fills the seat, so the opponent's turns
                // are not taken for local ones and later code can count on a controller being
                // there.
                ctrl = std::make_shared<PlayerController>();
                ctrl->isLocal = false;
            }
        } else {
            ctrl = std::make_shared<LocalPlayerController>(*this);
        }
        p->setController(ctrl);
        if (!std::isnan(entry->totalTurnTimeLeft)) {
            p->initTotalTime();
            p->totalTimeout()->setTimeLeft(entry->totalTurnTimeLeft);
        }
        players[i] = p;
    }
    // 6: the dragger and the shot report are members.
    // 7
    for (const auto& def : config->ballParams) {
        Ball& b = world->addBall(def);
        if (def.index == 0) cueBall = &b;
    }
    // Falls back to the world's ball 0 when no definition in the configuration has index 0, since
    // shots, drags and spotting all use cueBall directly.
    if (!cueBall) cueBall = world->ball(0);
    // 8
    touchHandler = std::make_unique<LocalControlTouchHandler>(*this, *this);
    touchHandler->setTapToAimEnabled(services_.preferences ? services_.preferences->tapToAim() : false);
    // 9
    turnTimer.onReachZeroCallback = [this] { onTurnTimerRunOut(); };
    // 10
    if (!online_) {
        // The local rules receive each player's cue time as a bonus, in seat order.
        std::array<double, 2> bonus{static_cast<double>(players[0]->cue().time),
                                    static_cast<double>(players[1]->cue().time)};
        auto local = std::make_shared<PoolRulesLocal>(bonus, *frameClock);
        local->infiniteTurns = services_.preferences && services_.preferences->tutorialModeOn();
        rules = local;
    } else if (OnlineMatchHooks::makeParts) {
        matchRoom = params.matchRoom;
        // Messenger, rules, gate and catch-up handler come from a single call. Each may be null:
        // absent rules are dealt with just below, and the others are tested wherever they are
        // used.
        auto parts = OnlineMatchHooks::makeParts(*this, params.remoteOrNull);
        msgr = parts.msgr;
        rules = parts.rules;
        prerecorder = parts.gate;
        onCatchupTurn_ = parts.onCatchupTurn;
    }
    if (!rules) {
        Log::e("PoolGame: an online match without the room-driven rules installed; the match stays idle");
        // A referee that is never started: no turn is ever given.
        rules = std::make_shared<PoolRulesLocal>(std::array<double, 2>{0, 0}, *frameClock);
        // Clearing online_ skips the honors tracker and the catch-up below and silences the sends
        // that depend on it. withoutReferee_ keeps startGame() from calling onReadyToStart().
        online_ = false;
        withoutReferee_ = true;
    }
    // 11
    PoolRulesCallbacks cb;
    // The pointer matters as well as the list: onTurnStart() treats null differently from an empty
    // list.
    cb.onTurnStart = [this](const std::vector<int>* b) { onTurnStart(b); };
    cb.onTurnEnd = [this] { onTurnEnd(); };
    cb.onMatchOver = [this] { onMatchOver(); };
    rules->initialize(cb);
    // 12
    if (online_ && params.unlockHonors) {
        std::vector<unsigned> held = services_.honors ? services_.honors->heldHonorIds() : std::vector<unsigned>{};
        achievementTracker = std::make_unique<AchievementsTracker>(*this, held);
        achievementTracker->setCallback_OnUnlocked([this](unsigned id) { onHonorUnlocked(id); });
    }
    // 13
    if (online_ && params.catchupData) parseCatchup(params);
    // 14
    params.purge();
    // 15: the break shot gate comes with the online parts.
}

// Runs before the parameters are purged and judges each piece on its own, so a bad turn record
// does not cost the world or the shot. startGame() later uses up the world and the turn,
// onTurnStart() the time left and the shot.
void PoolGame::parseCatchup(const PoolGameInitParams& params) {
    const auto& c = *params.catchupData;
    // A piece counts only when present and longer than 2 characters ("" and
    // "{}" count as absent); an unreadable one is left out and play goes on.
    auto present = [](const std::string& s) { return s.size() > 2; };
    auto got = [](const char* what, const std::string& text) {
        Log::d(std::string("Got CHATCHUP DATA for ") + what + ": " + text);
    };
    auto unreadable = [](const char* what) { Log::e(std::string("PoolGame: unreadable catch-up ") + what + ", ignored"); };
    auto object = [&](const std::string& text, const char* what) -> std::optional<nlohmann::json> {
        if (!present(text)) return std::nullopt;
        auto o = platform::parseJson(text);
        if (!o || !o->is_object()) {
            unreadable(what);
            return std::nullopt;
        }
        got(what, text);
        return o;
    };
    catchup_.worldSnapshot = object(c.worldData, "world");
    catchup_.turnData = object(c.turnData, "turn");
    if (present(c.shotData)) {
        // The recording's numbers go straight into the shot, so one out of
        // its range leaves the whole piece out.
        if (auto shot = ShotParams::fromJson(c.shotData)) {
            got("shot", c.shotData);
            catchup_.shotParams = *shot;
        } else {
            unreadable("shot");
        }
    }
    // A finite value of 0 or less is stored, but hasTurnTimeLeft() asks for more than 0, so the
    // turn then keeps its full time.
    if (std::isfinite(c.turnTimeLeft)) {
        Log::d("Got CHATCHUP DATA for turn-time-left: " + std::to_string(c.turnTimeLeft));
        catchup_.turnTimeLeft = c.turnTimeLeft;
    }
}

void PoolGame::onHonorUnlocked(unsigned id) {
    const int honorId = static_cast<int>(id);
    if (services_.api) {
        // Held weakly, so a pending request does not keep the holder alive, and a reply arriving
        // after it is gone adds nothing.
        std::weak_ptr<IHonorHolder> holder = services_.honors;
        services_.api->unlockAchievement(
            honorId,
            [holder, honorId] {
                if (auto h = holder.lock()) h->addHonor(honorId);
            },
            [] {});
    }
    // A card needs the honor's record; without one only the request goes out.
    std::shared_ptr<const HonorDataModel> honor = services_.config ? services_.config->getHonorById(honorId) : nullptr;
    if (!honor) {
        Log::e("PoolGame: no honor " + std::to_string(honorId) + " in the configuration; no card shown");
        return;
    }
    if (services_.honorCards) services_.honorCards->showNotification(honor);
}

// ---------------------------------------------------------------- phases and turns

void PoolGame::setPhase(const PoolGamePhase& newPhase) {
    // Undoes what aiming set up, working on currentPlayer(), so the phase must be left while the
    // player who was aiming is still the current one. Only leaving aiming stops the clocks: going
    // from pocket selection to aiming lets the turn time run on.
    if (phase_->isAiming()) {
        if (turnTimer.isRunning()) turnTimer.stop();
        if (auto* t = currentPlayer().totalTimeout(); t && t->isRunning()) t->stop();
        dragger_.disable();
        currentPlayer().ctrl().disable();
        currentPlayer().ctrl().removeListeners(listeners_);
    }
    phase_ = &newPhase;
    if (newPhase.isAiming()) {
        currentPlayer().ctrl().enable();
        currentPlayer().ctrl().addListeners(listeners_);
    }
    // Sent last, so listeners find phase_ and the controller already in the new state.
    dispatchEventWith(PoolGameEvents::CHANGE_PHASE, &newPhase);
}

// Prepares the table, controls and clocks for the player the rules have chosen. A null ballsToSpot
// means the rules named no list, and then the cue ball is checked instead; an empty list is taken
// at its word and nothing is spotted.
void PoolGame::onTurnStart(const std::vector<int>* ballsToSpot) {
    // A match that lost its room stays where it stopped.
    if (!initialized_ || phase_->isGameOver() || phase_ == &PoolGamePhase::ERROR) return;
    Log::d("PoolGame: TURN START ()");
    world->putToSleepAll();
    const TurnType& type = rules->turnType();
    const bool prefsTutorial = services_.preferences && services_.preferences->tutorialModeOn();
    if (prefsTutorial && !type.isBreaking()) dispatchEventWith(PoolGameEvents::TUTORIAL_ENDED);
    // Set before the dragger and the clocks are started, because leaving an earlier aiming phase
    // would switch them off again.
    setPhase(rules->turnRequiresPocketSelection() ? PoolGamePhase::POCKET_SELECT : PoolGamePhase::AIMING);
    currentPlayer().ctrl().setSpin(0, 0);
    // The break allows dragging only within the kitchen bounds and ball in hand within the wider
    // ones. On other turns the dragger stays off, which makes dragAllowedNow() refuse.
    if (type.isBreaking()) {
        dragger_.setBounds(config->dragBounds_KITCHEN, world->table(), cueBall->radius());
        dragger_.enable();
    } else if (type.isInHand()) {
        dragger_.setBounds(config->dragBounds_EVERYWHERE, world->table(), cueBall->radius());
        dragger_.enable();
    } else {
        dragger_.disable();
    }
    if (ballsToSpot) {
        std::vector<int> list;
        for (int i : *ballsToSpot) {
            if (validBall(i))
                list.push_back(i);
            else
                Log::e("PoolGame: ball to spot out of range: " + std::to_string(i));
        }
        // Every ball already placed is an obstacle for the next search, so a fixed order gives the
        // same result whatever order the list came in. For example {8, 17, 0, 8} logs 17 and spots
        // 0, then 8 once.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (int i : list) spotBall(i, type.isBreaking());
        // Only the side whose turn it is sends the new positions, and only after the last ball has
        // its place.
        if (!list.empty() && online_ && isLocalTurn() && msgr) msgr->sendWorldUpdate();
    } else if (cueBall->isInPocket || (world->rack() && world->rack()->contains(*cueBall))) {
        Log::e("MASSIVE ERROR!!! WHITE BALL WAS NOT SPOTTED! EMERGENCY SPOTTING WHITE BALL! OMG, PLZ FIX!");
        spotBall(0, type.isBreaking());
        if (online_ && isLocalTurn() && msgr) msgr->sendWorldUpdate();
    }
    turnTimer.stop();
    turnTimer.start(rules->turnTime());
    // Must follow start(), which sets the full turn time. The value is cleared after use, so later
    // turns get their whole time.
    if (catchup_.hasTurnTimeLeft()) {
        turnTimer.setTimeLeft(catchup_.turnTimeLeft);
        catchup_.turnTimeLeft = NAN;
    }
    if (auto* t = currentPlayer().totalTimeout()) t->start();
    world->settleForTurn(type.isBreaking());
    if (services_.sounds) {
        if (type.isInHand())
            services_.sounds->playFaul();
        else if (isLocalTurn())
            services_.sounds->playYourTurn();
    }
    callbacks.onTurnStarted.invoke();
    dispatchEventWith(PoolGameEvents::TURN_STARTED);
    forEachBall([&](Ball& b) {
        if (!isCueBall(b) && !b.isInPocket) b.showGraphic();
    });
    // Comes after spotting and settling, so the replayed shot starts from the finished table.
    if (catchup_.hasShotParams()) runCatchupShot();
    if (prerecorder) {
        // The gate is switched on for break shots only; while it is off, shotMayGoNow() holds
        // nothing back.
        if (type.isBreaking())
            prerecorder->enable();
        else
            prerecorder->disable();
    }
    if (isLocalTurn() && rules->turnRequiresPocketSelection() && pocketHintPending_) {
        // Cleared before the popup is requested, so the hint does not return on the next turn that
        // needs a pocket.
        pocketHintPending_ = false;
        if (services_.popups) services_.popups->quickAlert(strings().selectPocket, "", nullptr);
    }
}

void PoolGame::runCatchupShot() {
    if (msgr) msgr->stopReportingControls();
    const ShotParams s = *catchup_.shotParams;
    // The piece is dropped before the shot is forced, so a replay that throws is not tried again
    // on a later turn. The ongoing flag stays set until onShotEnd(), and onTurnEnd() logs an error
    // if it is still set then.
    catchup_.shotParams.reset();
    catchup_.ongoingChathupShot = true;
    try {
        currentPlayer().ctrl().forcePlayShot(s.angle, s.power, s.spin);
    } catch (const std::exception& e) {
        Log::e(std::string("PoolGame: replaying the catch-up shot failed: ") + e.what());
    }
}

// Reached both from the rules and from the turn timer, so it may find any phase and does not
// assume that a shot was played.
void PoolGame::onTurnEnd() {
    if (!initialized_) return;
    Log::d("PoolGame: TURN END ()");
    // A shot still waiting for the gate must not go off once its turn is over.
    cancelHeldShot();
    world->putToSleepAll();
    turnTimer.stop();
    if (auto* t = currentPlayer().totalTimeout()) t->stop();
    setPhase(PoolGamePhase::IDLE);
    dispatchEventWith(PoolGameEvents::TURN_ENDED);
    // Both controllers are disabled, not just the current one; the next aiming phase enables the
    // one it needs.
    for (auto& p : players) p->ctrl().disable();
    if (prerecorder) prerecorder->disable();
    if (dragger_.isEnabled()) dragger_.disable();
    if (catchup_.ongoingChathupShot) {
        Log::e("PROBLEM: catchup shot hadn't finished by turn-end time");
        catchup_.ongoingChathupShot = false;
    }
}

// On a local turn the turn is closed here first and then reported to the room. On the opponent's
// turn nothing is closed on this side; listeners only get a status event that marks the opponent
// as away.
void PoolGame::onTurnTimerRunOut() {
    if (isLocalTurn()) {
        if (phase_->isAiming() || phase_->isPocketSelect()) {
            onTurnEnd();
            if (online_ && msgr) msgr->sendOutOfTime();
        } else {
            Log::e("Your Timer ran out, but game wasn't in AIMING or POCKET_SELECT phase...");
        }
    } else {
        Log::d("Opponent's turn time probably ran out...");
        dispatchEventWith(PoolGameEvents::OPPONENT_STATUS, OpponentStatus{false, OPPONENT_AWAY_MILLIS});
    }
}

void PoolGame::onPocketSelected(int pocketIndex) {
    if (pocketIndex < 0 || pocketIndex > 5) {
        Log::e("PoolGame: pocket index out of range: " + std::to_string(pocketIndex));
        return;
    }
    // The rules learn the pocket before the phase changes, so anything that reacts to the aiming
    // phase already finds the choice made.
    rules->onPocketSelected(pocketIndex);
    setPhase(PoolGamePhase::AIMING);
    dispatchEventWith(PoolGameEvents::POCKET_SELECTED, pocketIndex);
    callbacks.onPocketSelected.invoke(pocketIndex);
}

void PoolGame::onSpinLocallySelected() {
    if (online_ && isLocalTurn() && msgr) {
        const Vec2& s = currentPlayer().ctrl().SPIN();
        msgr->send_SetSpin(s.x, s.y);
    }
}

void PoolGame::sendChat(int id) {
    if (online_ && msgr) msgr->sendChat(id);
    dispatchEventWith(PoolGameEvents::CHAT_SEND, id);
}

void PoolGame::toggleTapToAim() {
    if (!services_.preferences) return;
    services_.preferences->setTapToAim(!services_.preferences->tapToAim());
    if (touchHandler) touchHandler->setTapToAimEnabled(services_.preferences->tapToAim());
}

// Drops the rejoin record at once. Online, the phase does not change here: the match ends when the
// rules report it over through onMatchOver().
void PoolGame::surrender() {
    if (services_.rejoin) services_.rejoin->clear();
    if (online_) {
        if (msgr) msgr->sendSurrender();
    } else if (services_.screens) {
        services_.screens->goBack();
    }
}

void PoolGame::onMatchOver() {
    cancelHeldShot();
    setPhase(PoolGamePhase::GAME_OVER);
    dispatchEventWith(PoolGameEvents::MATCH_ENDED);
    if (services_.rejoin) services_.rejoin->clear();
    if (online_ && msgr) {
        // Moved out first, so msgr is already null if disposing leads back into this object. With
        // the phase at GAME_OVER by now, a disconnect that follows is not treated as an error.
        auto m = std::move(msgr);
        m->dispose();
    }
}

void PoolGame::onDisconnectedFromServer() {
    Log::d("Poolgame disconnected from server.");
    if (phase_->isGameOver()) return;
    Log::e("Poolgame disconnected from server, without GAME OVER message.");
    // In this phase onTurnStart() refuses new turns, and with the frame function removed below,
    // timers and physics stop advancing.
    phase_ = &PoolGamePhase::ERROR;
    cancelHeldShot();
    if (clockHandle_) frameClock->remove(clockHandle_);
    // Zero means no frame function, so dispose() does not remove the same handle twice.
    clockHandle_ = 0;
    if (services_.screens) services_.screens->openDisconnected();
}

// ---------------------------------------------------------------- frame step

void PoolGame::advanceTime(double deltaTime) {
    // While the quality question is open the whole frame is skipped, so neither the turn clocks
    // nor the physics move.
    if (frozen_ || !initialized_ || !world) return;
    auto* prefs = services_.preferences.get();
    // The question is considered only at quality 0, during a shot, and while the player has not
    // answered it before. The freeze takes hold from the next frame; this one still runs to its
    // end.
    if (prefs && prefs->graphicsQuality() == 0 && !prefs->skipQualityPopup() && phase_->isOngoingShot() &&
        services_.fps && services_.fps->allBelow(QUALITY_FPS_LIMIT, QUALITY_FPS_SAMPLES))
        askQualityQuestion();
    if (prefs) {
        const int q = prefs->graphicsQuality();
        // Quality 2 uses low-quality balls throughout, quality 1 only on the break, and quality 0
        // not at all.
        world->ballsContext().useLowQuality = q == 2 || (q == 1 && rules->turnType().isBreaking());
    }
    if (online_ && msgr) {
        // Too long a silence only leaves the room; the connection test that follows is what moves
        // the match into its error state.
        if (msgr->timeSinceLastPingMoreThan(SILENT_ROOM_SECONDS)) {
            Log::e("Disconnecting, because last ping was over " + std::to_string(static_cast<int>(SILENT_ROOM_SECONDS)) +
                   " seconds ago.");
            msgr->leaveCurrentRoom();
        }
        if (!msgr->isConnected() && phase_ != &PoolGamePhase::ERROR) {
            onDisconnectedFromServer();
            return;
        }
    }
    if (phase_->isOngoingShot()) {
        world->physicsWorld().setLinearSlop(ongoingShotReport.firstContact() < 0 ? PoolConfig::linearSlop_MAX
                                                                                : PoolConfig::linearSlop_REGULAR);
        // The cue ball may touch several balls within one physics step, and their callback order
        // should not decide a foul. A legal target among them wins, otherwise the first one
        // counts: with {9, 3} and only 3 legal, 3 is reported; with neither legal, 9 is.
        if (!touchedBalls_.empty()) {
            int chosen = touchedBalls_.front();
            for (int i : touchedBalls_)
                if (rules->isBallLegalTarget(i)) {
                    chosen = i;
                    break;
                }
            ongoingShotReport.onCueBallHitBall(chosen);
            touchedBalls_.clear();
        }
    }
    // Recomputed each frame, so touch input follows phase and turn changes without being told of
    // them.
    if (touchHandler) touchHandler->enabled = phase_->isAiming() && isLocalTurn();
    // In tutorial mode neither the turn clock nor the total clock runs down.
    if (!(prefs && prefs->tutorialModeOn())) {
        turnTimer.advanceTime(deltaTime);
        if (auto* t = currentPlayer().totalTimeout()) t->advanceTime(deltaTime);
    }
    if (!world) return;  // a turn end inside the timer may not dispose, but stay safe
    world->advanceTime(deltaTime, !phase_->isOngoingShot());
    if (world && world->rack())
        if (auto* a = dynamic_cast<platform::IAnimatable*>(world->rack().get())) a->advanceTime(deltaTime);
    if (prerecorder) prerecorder->advanceTime(deltaTime);
}

void PoolGame::askQualityQuestion() {
    frozen_ = true;
    // All ways of closing the popup end here, and the first one counts: it clears frozen_, so a
    // close reported after a "yes" changes nothing. "Yes" stores quality 1, and either answer
    // stops the question from coming back.
    auto answer = [this, w = life_.watch()](bool yes) {
        if (w.expired() || !frozen_) return;
        if (services_.preferences) {
            if (yes) services_.preferences->setGraphicsQuality(1);
            services_.preferences->setSkipQualityPopup(true);
        }
        frozen_ = false;
    };
    if (!services_.popups) {
        // With no popup service nobody could answer, so it counts as "no" and the match goes on.
        answer(false);
        return;
    }
    // A close without an answer counts as "no": the match never stays frozen.
    services_.popups->quickConfirm(strings().qualityAlert, "", [answer] { answer(true); }, [answer] { answer(false); },
                                   [answer] { answer(false); });
}

// ---------------------------------------------------------------- shots

void PoolGame::onShotRequest() {
    if (!phase_->isAiming()) {
        Log::e("Player tried to interact, when not allowed.");
        return;
    }
    if (shotMayGoNow()) {
        playShot();
        return;
    }
    // A newer request replaces the one still waiting, so at most one shot is held.
    cancelHeldShot();
    // The wait ends when the gate has caught up or when aiming is over, and the action checks the
    // phase again so that only the first case plays. Angle, power and spin are read when the shot
    // goes, not when it was requested.
    heldShot_ = Callbacks::delayUntil(
        [this] {
            heldShot_ = 0;
            if (phase_->isAiming()) playShot();
        },
        [this] { return !phase_->isAiming() || shotMayGoNow(); }, life_.watch(), *frameClock);
}

bool PoolGame::shotMayGoNow() const {
    // Holds back only a shot from a controller that is not local, while a gate exists and is
    // enabled, until the gate matches the selected angle and the cue ball's position.
    const PlayerController& c = currentPlayer().ctrl();
    return c.isLocal || !prerecorder || !prerecorder->isEnabled() ||
           prerecorder->isStateContemporary(c.selectedAngle(), cueBall->position());
}

void PoolGame::cancelHeldShot() {
    // A handle of 0 means nothing is held, so this can be called whether or not a shot is waiting.
    if (heldShot_) frameClock->remove(heldShot_);
    heldShot_ = 0;
}

void PoolGame::playShot() {
    Player& p = currentPlayer();
    const PlayerController& c = p.ctrl();
    const double angle = c.angleRadians();
    const double power = c.powerNormalized();
    // Maps the cue's spin rating to a share of the full effect: rating 0 gives 0.3, 5 gives 0.65
    // and 10 gives 1.
    const double spinFactor = MoreMath::lerp(0.3, 1, p.cue().spin * 0.1);
    // Written as a negation so that NaN is refused too. It returns before the phase changes, so
    // the player is still aiming afterwards.
    if (!(power > 0)) {
        Log::e("POWER is 0.0");
        return;
    }
    // Copied, like angle and power above, before setPhase() disables the controller they come
    // from.
    const Vec2 spin = c.SPIN();
    setPhase(PoolGamePhase::ONGOING_SHOT);
    // Emptied before launch, because the collision callbacks of this shot start filling them.
    ongoingShotReport.clear();
    touchedBalls_.clear();
    // Each point of cue force adds a tenth: power 0.5 with force 4 gives 0.5 * 1.4 = 0.7 times
    // SHOT_STRENGTH.
    const double strength = power * (1 + 0.1 * p.cue().force) * SHOT_STRENGTH;
    // The sound follows the speed the cue ball is about to get.
    if (services_.sounds) services_.sounds->playCueBallShot(strength / cueBall->physics().body->getMass());
    if (!online_) rules->onShot();
    // Rounds to the 1/128 grid in which snapshots carry positions, so the shot starts from a point
    // they can express exactly. For example 1.003 becomes floor(128.884) / 128 = 1.
    const double gx = std::floor(cueBall->x() * 128 + 0.5) / 128;
    const double gy = std::floor(cueBall->y() * 128 + 0.5) / 128;
    cueBall->setPosition(gx, gy, true);
    // Uses DetMath because the last bits of std::cos and std::sin can differ between platforms,
    // and a small difference in direction grows with each collision.
    const double ix = DetMath::cos(angle) * strength, iy = DetMath::sin(angle) * strength;
    world->launchBall(*cueBall, ix, iy);
    // The vertical spin lies along the shot for a positive spin.y and against it for a negative
    // one, with less weight. At full spinFactor, 1 gives 0.06 of the impulse and -1 gives -0.04.
    const double k = spinFactor * spin.y * (spin.y > 0 ? 0.06 : 0.04);
    cueBall->verticalSpin.set(k * ix, k * iy);
    cueBall->applyTorque(spinFactor * spin.x * 5 * strength);
}

double PoolGame::randomSigned(double seedOffset) const {
    // The offsets built for ball pairs reach at most 3840 + 983040 + 255 = 987135, which is below
    // 1000000, so seeds one apart do not share values.
    return PseudoRandom::makeSigned(1 + seedOffset + 1000000 * PseudoRandom::HACK_SEED);
}

void PoolGame::onBallHitBall(Ball& a, Ball& b, double strength) {
    if (rules->turnType().isBreaking()) {
        // The offset depends only on the two indexes and their order, so a given contact turns by
        // a repeatable angle: balls 1 and 2 give 256 + 131072 + 255 = 131583. Both balls turn by
        // the same amount.
        const double offset = 256.0 * a.index() + 65536.0 * b.index() + 255;
        const double turn = BREAK_DEFLECTION * randomSigned(offset);
        a.velocity().rotate(turn);
        b.velocity().rotate(turn);
    }
    if (services_.sounds) services_.sounds->playBallCollision(strength);
    // The cue ball can be on either side of the reported pair, so both are tested.
    if (isCueBall(a))
        onCueBallHit(b);
    else if (isCueBall(b))
        onCueBallHit(a);
}

void PoolGame::onCueBallHit(Ball& other) {
    // Measures how full the hit was: the angle between the cue ball's earlier direction and the
    // line to the other ball, folded into -1.57 to 1.57. A full hit at 0 lets the side spin
    // deflect the cue ball fully, a grazing one near 1.57 hardly at all. An angle of 3.0 folds to
    // -0.14 and keeps about 0.91.
    double hit = cueBall->veloPrev.angle() - cueBall->position().angleTo(other.position());
    while (hit > 1.57) hit -= 3.14;
    while (hit < -1.57) hit += 3.14;
    cueBall->velocity().rotate(HSPIN_MUL * cueBall->angularVelocity() * (1 - std::abs(hit / 1.57)));
    callbacks.onCueBallHitBall.invoke(static_cast<int>(other.index()));
    // Only collected here; advanceTime() picks the one that counts for the report.
    touchedBalls_.push_back(static_cast<int>(other.index()));
}

void PoolGame::onBallHitRailing(Ball& ball, double strength) {
    if (services_.sounds) services_.sounds->playBallCollisionCushion(strength);
    // The cushion applies the side spin with the opposite sign to a ball hit, and in full whatever
    // the angle.
    if (isCueBall(ball)) ball.velocity().rotate(-HSPIN_MUL * ball.angularVelocity());
    ongoingShotReport.onBallHitRailing(static_cast<int>(ball.index()));
    if (isCueBall(ball)) callbacks.onCueBallHitRailing.invoke();
}

void PoolGame::onBallPocketed(Ball& ball, int pocketIndex) {
    // The speed is read before enterPocket(), which takes the ball out of play.
    if (services_.sounds) services_.sounds->playBallInPocket(ball.velocity().length());
    const auto& pockets = world->table().pockets();
    ball.enterPocket(pocketIndex >= 0 && pocketIndex < static_cast<int>(pockets.size())
                         ? pockets[static_cast<std::size_t>(pocketIndex)].get()
                         : nullptr);
    ongoingShotReport.onBallPocketed(static_cast<int>(ball.index()), pocketIndex);
    callbacks.onBallPocketed.invoke(static_cast<int>(ball.index()), pocketIndex);
    // Listeners hear of the pocketed ball only when it has come to rest. The callback can outlive
    // the match, hence the check of the watch before this is used.
    ball.addTempCallback_OnAsleep([this, w = life_.watch()](Ball& b) {
        if (!w.expired()) dispatchEventWith(PoolGameEvents::BALL_POCKETED, &b);
    });
    Log::d("4:GAMEPLAY: " + ball.toString() + " entered pocket (" + std::to_string(pocketIndex) + ")");
}

void PoolGame::onWorldAsleep() {
    // Rest outside a shot must not produce a shot report.
    if (!phase_->isOngoingShot()) return;
    // Overlaps with the cue ball are cleared before the rules see the result, as they may start
    // the next turn from there.
    for (int i = 1; i < 16; ++i) world->fixBallsOverlap(*cueBall, ball(i));
    onShotEnd();
}

void PoolGame::onShotEnd() {
    // Set before the rules get the report: if they start the next turn inside that call, its phase
    // must not be overwritten by WAITING.
    setPhase(PoolGamePhase::WAITING);
    callbacks.onShotEnded.invoke();
    rules->onShotEnd(ongoingShotReport);
    ongoingShotReport.clear();
    catchup_.ongoingChathupShot = false;
}

// ---------------------------------------------------------------- dragging and spotting

bool PoolGame::dragAllowedNow(const char*) const {
    if (!phase_->isAiming()) {
        Log::e("Player tried to interact, when not allowed.");
        return false;
    }
    // Aiming alone is not enough, since the dragger is on only for break and ball-in-hand turns.
    if (!dragger_.isEnabled()) {
        Log::e("Tried dragging while dragger disabled...");
        return false;
    }
    return true;
}

void PoolGame::onDragBegin() {
    if (dragAllowedNow("begin")) dragger_.start(cueBall);
}

void PoolGame::onDragMove(double x, double y) {
    if (!dragAllowedNow("move")) return;
    // Without a drag under way there is no target to move.
    if (!dragger_.ongoingDrag()) {
        Log::e("DragMove called before DragBegin.");
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::e("PoolGame: drag to a point that is not finite, ignored");
        return;
    }
    dragger_.target()->setPosition(x, y, false);
}

void PoolGame::onDragEnd() {
    if (!dragAllowedNow("end")) return;
    if (!dragger_.ongoingDrag()) {
        Log::e("DragEnd called before DragBegin.");
        return;
    }
    dragger_.finish();
}

void PoolGame::findClosestSafeSpot(const Ball& target, Vec2& v) const { findSpot(target, v, dragger_.bounds()); }

// Searches outwards from the wanted point in rings and puts the first free point within bounds
// into v. If none is found before the radius reaches 2, v keeps the clamped wanted point and the
// failure is logged.
void PoolGame::findSpot(const Ball& target, Vec2& v, const BallDragger::Bounds& b) const {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v.set(0, 0);
    // std::clamp requires its low limit first, hence the min and max around each pair of bounds.
    v.x = std::clamp(v.x, std::min(b.left, b.right), std::max(b.left, b.right));
    v.y = std::clamp(v.y, std::min(b.top, b.bottom), std::max(b.top, b.bottom));
    const Vec2 centre = v;
    double r = 0.01, phi = 0;
    int k = 1;
    Vec2 c;
    while (r < 2) {
        c.set(centre.x + r * DetMath::cos(phi), centre.y + r * DetMath::sin(phi));
        bool ok = c.x >= b.left && c.x <= b.right && c.y >= b.top && c.y <= b.bottom;
        for (int i = 0; ok && i < 16; ++i) {
            const Ball& o = ball(i);
            // The ball being placed is skipped, or its own current position would block the spots
            // around it.
            if (&o != &target && o.isInRange(c.x, c.y, target.radius())) ok = false;
        }
        if (ok) {
            v = c;
            return;
        }
        // The first ring steps by a quarter turn and the second by an eighth. From the eighth on,
        // 0.5 / k falls below 0.063125 and the step stays fixed, at about 32 points a ring.
        phi += MoreMath::PI * std::max(0.063125, 0.5 / k);
        if (phi >= 2 * MoreMath::PI) {
            phi -= 2 * MoreMath::PI;
            r += 0.01;
            ++k;
        }
    }
    Log::e("PoolGame: no free spot in bounds [" + std::to_string(b.left) + ", " + std::to_string(b.right) + ", " +
           std::to_string(b.top) + ", " + std::to_string(b.bottom) + "] around " + centre.toString());
}

void PoolGame::spotBall(int index, bool breaking) {
    Ball& b = ball(index);
    Vec2 v;
    // On a break the ball goes straight to its configured rack position without a search;
    // otherwise it gets the nearest free place found around its spotting point.
    if (breaking) {
        v.set(config->getInitialPositionX(static_cast<unsigned>(index)),
              config->getInitialPositionY(static_cast<unsigned>(index)));
    } else {
        if (index == 0)
            v.set(PoolConfig::spottingPositionCueBallX, PoolConfig::spottingPositionCueBallY);
        else if (index == 8)
            v.set(PoolConfig::spottingPositionEightBallX, PoolConfig::spottingPositionEightBallY);
        else
            v.set(PoolConfig::spottingPositionOtherBallX, PoolConfig::spottingPositionOtherBallY);
        // Spotting searches the whole table, whatever area the last drag had.
        findSpot(b, v, BallDragger::toTableUnits(config->dragBounds_EVERYWHERE, world->table(), b.radius()));
    }
    b.enterPlay(v.x, v.y);
    // On a break only the cue ball and the eight ball are announced; at other times each spotted
    // ball is.
    if (!breaking || index == 0 || index == 8) dispatchEventWith(PoolGameEvents::BALL_SPOTTED, index);
}

void PoolGame::rackBalls() {
    for (int i = 0; i < 16; ++i) {
        Ball& b = ball(i);
        b.enterPlay(config->getInitialPositionX(static_cast<unsigned>(i)),
                    config->getInitialPositionY(static_cast<unsigned>(i)));
        // Only the orientation is random; the positions come from the configuration.
        b.setAngle(MoreMath::randomRange(-22.5, 22.5), -45 + MoreMath::randomRange(-22.5, 22.5),
                   MoreMath::randomRange(-22.5, 22.5));
    }
}

bool PoolGame::updateFromSnapshot(const nlohmann::json& o) {
    Log::i("Updating game from snapshot");
    const auto bxy = o.find("bxy");
    const auto bip = o.find("bip");
    // Everything is checked before the first ball moves, so a refused snapshot changes nothing.
    // find() on a value that is not an object yields end(), so the shape can be tested after the
    // lookups.
    if (!o.is_object() || bxy == o.end() || bip == o.end() || !bxy->is_array() || !bip->is_array() ||
        bxy->size() != 32 || bip->size() != 16) {
        Log::e("PoolGame: malformed world snapshot ignored");
        return false;
    }
    for (const auto& v : *bxy)
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 128 * 16) {
            Log::e("PoolGame: world snapshot with a bad position ignored");
            return false;
        }
    for (const auto& v : *bip)
        if (!v.is_number() && !v.is_boolean()) {
            Log::e("PoolGame: world snapshot with a bad pocket flag ignored");
            return false;
        }
    for (int i = 0; i < 16; ++i) {
        Ball& b = ball(i);
        // Ball i takes entries 2i and 2i + 1: ball 3 reads 6 and 7, and a stored 256 means 2.0.
        const double x = (*bxy)[static_cast<std::size_t>(2 * i)].get<double>() / 128;
        const double y = (*bxy)[static_cast<std::size_t>(2 * i + 1)].get<double>() / 128;
        const auto& f = (*bip)[static_cast<std::size_t>(i)];
        const bool pocketed = f.is_boolean() ? f.get<bool>() : f.get<double>() > 0;
        // Events go out only when a ball changes state, so applying the same snapshot again
        // announces nothing.
        if (!b.isInPocket && pocketed) {
            b.enterPocket(nullptr);
            dispatchEventWith(PoolGameEvents::BALL_POCKETED, &b);
        }
        if (pocketed) {
            // A pocketed ball keeps the coordinates the snapshot carries, so
            // the table's next snapshot is the same on every phone.
            b.setPosition(x, y, true);
        } else if (b.isInPocket && !pocketed) {
            b.enterPlay(x, y);
            dispatchEventWith(PoolGameEvents::BALL_SPOTTED, i);
        } else if (!b.isInPocket && !pocketed) {
            b.setPosition(x, y, false);
        }
        b.sleep();
    }
    // What the record does not carry is the same on every phone from here on.
    world->settleForTurn(rules && rules->turnType().isBreaking());
    return true;
}

// ---------------------------------------------------------------- start and end

void PoolGame::startGame() {
    if (!initialized_ || !phase_->isPreRack()) {
        Log::e("PoolGame: startGame outside its place");
        return;
    }
    // Racking comes first so that each ball has a place even when no snapshot follows or it is
    // refused.
    rackBalls();
    setPhase(PoolGamePhase::IDLE);
    // A failing catch-up piece is logged and the match goes on without it.
    if (catchup_.hasWorldSnapshot()) {
        // Taken out and cleared before use, so it is gone even if applying it throws. This local
        // hides the member of the same name inside the block.
        const auto world = std::move(*catchup_.worldSnapshot);
        catchup_.worldSnapshot.reset();
        try {
            updateFromSnapshot(world);
        } catch (const std::exception& e) {
            Log::e(std::string("PoolGame: applying the catch-up world failed: ") + e.what());
        }
    }
    // Handed over after the world, so the turn meets the restored table, and before the rules are
    // told that the match is ready.
    if (catchup_.hasTurnData()) {
        const auto turn = std::move(*catchup_.turnData);
        catchup_.turnData.reset();
        try {
            if (onCatchupTurn_) onCatchupTurn_(turn);
        } catch (const std::exception& e) {
            Log::e(std::string("PoolGame: handing over the catch-up turn failed: ") + e.what());
        }
    }
    if (!withoutReferee_) rules->onReadyToStart();
    if (players[0]->totalTimeout() && players[1]->totalTimeout()) dispatchEventWith(PoolGameEvents::TOTAL_TIME_LEFT);
}

void PoolGame::dispose() {
    if (!initialized_) return;
    // Cleared first, so a call that leads back here returns at once and a turn start or frame step
    // arriving during the teardown does nothing.
    initialized_ = false;
    cancelHeldShot();
    if (localControl) localControl->removeAllEventListeners();
    localControl.reset();
    if (msgr) {
        auto m = std::move(msgr);
        m->dispose();
    }
    matchRoom.reset();
    for (auto& p : players)
        if (p && p->ctrlPtr() && p->ctrl().isRemote()) p->ctrl().dispose();
    if (clockHandle_) frameClock->remove(clockHandle_);
    clockHandle_ = 0;
    if (rules) rules->dispose();
    // Must precede the removal of the listeners, who would otherwise not hear of the end.
    dispatchEventWith(PoolGameEvents::DESTROY);
    removeAllEventListeners();
    if (prerecorder) prerecorder->dispose();
    prerecorder.reset();
    achievementTracker.reset();
    touchHandler.reset();
    if (world) world->physicsWorld().setLinearSlop(PoolConfig::linearSlop_MAX);
    // Expires the watches given to delayed and popup callbacks, so those still pending no longer
    // touch this object.
    life_.reset();
}

// ---------------------------------------------------------------- helpers

bool PoolGame::isLocalTurn() const { return rules && players[0] && currentPlayer().ctrl().isLocal; }

Ball& PoolGame::ball(int index) const { return *world->ball(static_cast<unsigned>(index)); }
BallList& PoolGame::balls() const { return world->balls(); }

void PoolGame::forEachBall(const std::function<void(Ball&)>& fn) const {
    for (int i = 0; i < 16; ++i) fn(ball(i));
}

Vec2 PoolGame::cueBallPosition() const { return cueBall ? cueBall->position() : Vec2(); }
double PoolGame::cueBallRadius() const { return cueBall ? cueBall->radius() : PoolConfig::BALL_RADIUS; }
double PoolGame::currentAngleRadians() const { return currentPlayer().ctrl().angleRadians(); }
Vec2 PoolGame::tableCentreOnStage() const { return world ? Vec2(world->x, world->y) : Vec2(); }
double PoolGame::pixelsPerUnit() const { return world ? world->graphicScaleFactor() : 0; }

double PoolGame::nowMillis() const {
    // Without a runtime, the frame clock's seconds are converted to milliseconds instead.
    if (auto* rt = platform::Runtime::current()) return rt->millis();
    return frameClock->elapsedTime() * 1000;
}

const Strings& PoolGame::strings() const {
    if (services_.strings) return services_.strings();
    // Built once, on first need, and kept for the whole run, so the returned reference stays
    // valid.
    static const Strings english = Strings::english();
    return english;
}
