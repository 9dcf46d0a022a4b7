/*
 * Takes the player back into a running match by joining its room again, with an indicator up
 * meanwhile. rejoin() sets the callbacks and joins; from there a plain welcome or a
 * "rejoinWelcome" message leads to start(), "matchOver" to the result view, and a failure or
 * disconnect to the caller's callback. "opponentStatus" only runs a countdown on the indicator
 * while the attempt goes on. Each of these endings takes the indicator down through
 * removeIndicator(), which also stops the countdown.
 */
#include "engine/playerio/AutoMatchRejoiner.h"

#include "App.h"
#include "Log.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "utils/PseudoRandom.h"

AutoMatchRejoiner::Indicator& AutoMatchRejoiner::indicator() {
    static Indicator i;
    return i;
}

std::function<void(const std::string&)>& AutoMatchRejoiner::matchOverHandler() {
    static std::function<void(const std::string&)> h;
    return h;
}

// Can be called at any time and more than once: the countdown is cleared in every case, but the
// remove hook runs only if an indicator was marked as shown.
void AutoMatchRejoiner::removeIndicator() {
    if (frameMember_) {
        platform::FrameClock::main().remove(frameMember_);
        frameMember_ = 0;
    }
    deadline_.reset();
    countdown_.reset();
    if (!indicatorShown_) return;
    indicatorShown_ = false;
    if (indicator().remove) indicator().remove();
}

void AutoMatchRejoiner::rejoin(const std::string& roomId, std::int32_t matchType, FailCallback onFail) {
    // Clears what an earlier attempt left, before the shown mark is set again below.
    removeIndicator();
    onFail_ = std::move(onFail);
    indicatorShown_ = true;
    const auto& strings = App::_I_().languages->STRINGS();
    if (indicator().show) indicator().show(strings.loadingRejoining);

    // The callbacks are stored in this object, so they hold it weakly; a shared pointer would make
    // it keep itself alive.
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    callback_onMatchRoomJoined = [weak](const MatchWelcome& welcome) {
        auto self = std::static_pointer_cast<AutoMatchRejoiner>(weak.lock());
        if (!self) return;
        MatchGameStart s;
        s.welcome = welcome;
        self->start(std::move(s));
    };
    auto failure = [weak](const platform::ServiceError& e) {
        if (auto self = std::static_pointer_cast<AutoMatchRejoiner>(weak.lock())) self->fail(e);
    };
    callback_onFailure = failure;
    // Until the match starts or is over, losing the room counts as a failed rejoin; start() and
    // matchOver() take this callback away.
    callback_onDisconnected = failure;

    params_ = MatchJoinParams{};
    params_.createRoom = true;
    params_.roomId = roomId;
    params_.matchType = matchType;
    params_.extra = {{"reconstruct", true}};
    joinMatch();
    rejoinHandler_ = addAnyMessageHandler([weak](const platform::RoomMessage& m) {
        if (auto self = std::static_pointer_cast<AutoMatchRejoiner>(weak.lock())) self->onRejoinMessage(m);
    });
}

void AutoMatchRejoiner::fail(const platform::ServiceError& error) {
    removeIndicator();
    if (onFail_) {
        // Called through a copy, since the callback may begin another rejoin(), which replaces
        // onFail_ while it runs.
        auto cb = onFail_;
        cb(error);
    }
}

void AutoMatchRejoiner::onRejoinMessage(const platform::RoomMessage& message) {
    if (message.type == "rejoinWelcome") {
        const std::string* text = message.getString(0);
        auto isPlayer1 = message.getBoolean(1);
        const std::string* world = message.getString(2);
        const std::string* turn = message.getString(3);
        const std::string* shot = message.getString(4);
        auto timeLeft = message.getNumber(5);
        // Stands as the logged reason when a field is missing, in which case readCommon is not
        // reached.
        std::string why = "rejoinWelcome needs text, flag, three texts and a number";
        std::optional<MatchWelcome> w;
        if (text && isPlayer1 && world && turn && shot && timeLeft) w = MatchWelcome::readCommon(*text, *isPlayer1, why);
        if (!w) {
            Log::ee("AutoMatchRejoiner: rejoinWelcome dropped: $$", why);
            return;
        }
        if (frameMember_) {
            platform::FrameClock::main().remove(frameMember_);
            frameMember_ = 0;
        }
        MatchGameStart s;
        s.welcome = *w;
        // The room sends the match seed as well, so the break replays as the
        // opponent saw it; without one the seed stays as it was.
        if (auto seed = message.getNumber(6)) {
            PseudoRandom::HACK_SEED = *seed;
            s.welcome.seed = *seed;
        }
        // Only this path fills the catch-up data; a start from the plain welcome goes without it.
        s.catchup = RejoinCatchup{*world, *turn, *shot, *timeLeft};
        Log::ii("AutoMatchRejoiner: rejoinWelcome, back in $$", params_.roomId);
        start(std::move(s));
    } else if (message.type == "opponentStatus") {
        auto ms = message.getInt(1);
        if (!ms) {
            Log::ee("AutoMatchRejoiner: opponentStatus dropped: no time left");
            return;
        }
        // The message gives milliseconds left, turned into a fixed end time so that frames need no
        // counting. With 12500 left the text starts at 12; 1500 past the deadline it reads -1.
        deadline_ = now() + *ms;
        // Shows the number at once instead of on the next frame.
        advanceFrame();
        // One frame function is enough: a later opponentStatus just moves the deadline it reads.
        if (!frameMember_) {
            std::weak_ptr<RoomConnector> weak = weak_from_this();
            frameMember_ = platform::FrameClock::main().addFunction(
                [weak](double) {
                    if (auto self = std::static_pointer_cast<AutoMatchRejoiner>(weak.lock())) self->advanceFrame();
                },
                weak);
        }
    } else if (message.type == "matchOver") {
        const std::string* result = message.getString(0);
        if (!result) {
            Log::ee("AutoMatchRejoiner: matchOver dropped: no result");
            return;
        }
        matchOver(*result);
    } else {
        Log::ii("AutoMatchRejoiner: unhandled message $$", message.type);
    }
}

void AutoMatchRejoiner::advanceFrame() {
    if (!deadline_) return;
    // Truncated toward zero; not held at 0 once the deadline has passed.
    const std::int64_t seconds = (*deadline_ - now()) / 1000;
    countdown_ = std::to_string(seconds) + "\n" + App::_I_().languages->STRINGS().loadingRejoiningOpponent;
    if (indicator().setText) indicator().setText(*countdown_);
}

void AutoMatchRejoiner::start(MatchGameStart s) {
    // From here on the room's messages are no longer handled by the rejoin.
    removeMessageHandler(rejoinHandler_);
    s.unlockHonors = false;  // a rejoined match never tracks honors
    markStarted();
    callback_onDisconnected = nullptr;
    removeIndicator();
    s.joiner = std::static_pointer_cast<MatchJoiner>(shared_from_this());
    openGame(s);
}

void AutoMatchRejoiner::matchOver(const std::string& result) {
    removeMessageHandler(rejoinHandler_);
    // Cleared before leaving the room, so a disconnect caused by leaving can't be reported as a
    // failed rejoin.
    callback_onDisconnected = nullptr;
    leaveCurrentRoom();
    // The match is finished, so the saved rejoin state is dropped along with it.
    if (auto& rejoin = App::_I_().rejoin) rejoin->clear();
    removeIndicator();
    if (auto& h = matchOverHandler()) h(result);
    else Log::ee("AutoMatchRejoiner: no post-match view to show the result");
}
