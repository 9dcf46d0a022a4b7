/*
 * Referees a match on the device as a chain of turns driven by the frame clock. giveTurn() opens a
 * turn and starts its time limit; a shot report or the run-out closes it by storing a shot result
 * and a foul, then calls endTurn(). That schedules either startNextTurn(), which decides who plays
 * next and in what kind of turn, or endMatch(). A stored shot result marks the turn as finished,
 * so a second ending is refused until giveTurn() clears it.
 */
#include "billiard/rules/PoolRulesLocal.h"

#include <algorithm>

#include "Log.h"
#include "billiard/PoolShotReport.h"

namespace {
// Guards the indexing of balls_ with numbers that come from a report or a caller.
bool validBall(int i) { return i >= 0 && i < 16; }
} // namespace

PoolRulesLocal::PoolRulesLocal(std::array<double, 2> playersTurnTimeBonus, platform::FrameClock& clock)
    : playersTurnTimeBonus_(playersTurnTimeBonus), clock_(clock) {}

PoolRulesLocal::~PoolRulesLocal() { dispose(); }

void PoolRulesLocal::initialize(const PoolRulesCallbacks& callbacks) {
    callbacks_ = callbacks;
    match_ = MatchStats{};
    turn_ = TurnStats{};
    players_ = {};
    for (int i = 0; i < 16; ++i) {
        balls_[i].index = i;
        balls_[i].type = i == 0 ? BallType::CUEBALL
                         : i < 8 ? BallType::SOLIDS
                         : i == 8 ? BallType::EIGHTBALL
                                  : BallType::STRIPES;
        balls_[i].isInPocket = false;
    }
}

void PoolRulesLocal::onReadyToStart() {
    // A repeated ready signal must not restart a match under way.
    if (match_.isStarted) return;
    startMatch();
}

void PoolRulesLocal::startMatch() {
    lastFaul_ = nullptr;
    match_.isTableOpen = true;
    match_.isBreakShotPassed = false;
    match_.isOver = false;
    for (auto& p : players_) p = PlayerStats{};
    for (auto& b : balls_) b.isInPocket = false;
    match_.isStarted = true;
    giveTurn(0, TurnType::BREAKING);
}

void PoolRulesLocal::giveTurn(int player, const TurnType& type) {
    currentPlayer_ = player;
    // The new number is worked out from the old turn before it is overwritten; the called pocket
    // goes back to -1 and the shot result to none.
    turn_ = TurnStats{&TurnType::NORMAL, false, -1, std::nullopt, turn_.number + 1};
    turn_.type = &type;
    const PlayerStats& ps = players_[player];
    // Fixed for the whole turn, so clearing the last group ball does not make the eight legal
    // within the same shot.
    turn_.playingForEightBall = !match_.isTableOpen && ps.isGroupCleared();
    // An open table gives 19 + 16 = 35 seconds, seven balls left give 19 + 21 = 40, and a cleared
    // group gives 19, each plus the player's bonus.
    turnTime_ = 19 + (match_.isTableOpen ? 16.0 : 3.0 * static_cast<double>(ps.groupBallsLeft.size())) +
                playersTurnTimeBonus_[player];
    cancel(runOutCall_);
    if (!infiniteTurns) runOutCall_ = clock_.delayCall([this] { runOut(); }, turnTime_, life_.watch());

    std::vector<int> ballsToSpot;
    // A breaking turn places the cue ball even if it was not pocketed.
    if (balls_[0].isInPocket || type.isBreaking()) {
        ballsToSpot.push_back(0);
        balls_[0].isInPocket = false;
    }
    // The eight can be down here only after a break, since later it ends the match.
    if (balls_[8].isInPocket) {
        ballsToSpot.push_back(8);
        balls_[8].isInPocket = false;
    }
    if (callbacks_.onTurnStart) callbacks_.onTurnStart(&ballsToSpot);
}

// Once the shot is under way the time limit no longer applies, and the turn ends with the shot
// report.
void PoolRulesLocal::onShot() { cancel(runOutCall_); }

void PoolRulesLocal::onPocketSelected(int pocketIndex) {
    if (pocketIndex < 0 || pocketIndex > 5) {
        Log::e("PoolRulesLocal: pocket index out of range: " + std::to_string(pocketIndex));
        return;
    }
    turn_.selectedPocket = pocketIndex;
}

void PoolRulesLocal::onShotEnd(const PoolShotReport& report) {
    // A report that comes after the run-out finds a shot result already stored and is dropped, so
    // the turn cannot end twice.
    if (!match_.isStarted || match_.isOver || turn_.shotResult) {
        Log::e("PoolRulesLocal: shot report outside a running turn, ignored");
        return;
    }
    if (turn_.playingForEightBall) Log::d("Was aiming for pocket [" + std::to_string(turn_.selectedPocket) + "]");

    ShotResult r;
    r.railingHitsAfterFirstContact = report.railingHitsAfterFirstContact();
    const int fc = report.firstContact();
    if (validBall(fc)) {
        r.firstContact = &balls_[fc];
        // A contact breaks the rack even if the shot turns out to be a foul; until then
        // startNextTurn() keeps handing out breaking turns.
        match_.isRackBroken = true;
    } else if (fc != -1) {
        Log::e("PoolRulesLocal: first contact out of range: " + std::to_string(fc));
    }
    for (int b : report.ballsPocketed()) {
        if (!validBall(b)) {
            Log::e("PoolRulesLocal: pocketed ball out of range: " + std::to_string(b));
            continue;
        }
        balls_[b].isInPocket = true;
        if (b == 0) {
            r.cueBallPocketed = true;
        } else {
            r.anyObjectBallPocketed = true;
            if (b == 8)
                r.eightBallPocketed = true;
            else
                r.objectBallsPocketed.push_back(b);
            // Legality is judged by the groups as they stood before the shot, because they are
            // assigned only in startNextTurn().
            if (isBallLegalTarget(b)) r.legalBallPocketed = true;
        }
        // The ball leaves whichever list holds it, so sinking an opponent's ball brings the
        // opponent closer to the eight.
        for (auto& p : players_) std::erase(p.groupBallsLeft, b);
    }
    turn_.shotResult = r;
    // Stored before endTurn(), so onTurnEnd can already read it, and it stays readable through the
    // next turn until that one ends.
    lastFaul_ = determineFaul(*turn_.shotResult);
    endTurn();
}

// The first matching foul wins, so a pocketed cue ball hides any other one. The break has its own
// shorter list of checks and returns before the group checks.
std::shared_ptr<Faul> PoolRulesLocal::determineFaul(const ShotResult& r) const {
    if (r.cueBallPocketed) return Faul::get_POCKETED_CUE_BALL();
    if (!match_.isBreakShotPassed) {
        if (!r.firstContact) return Faul::get_ILLEGAL_BREAK_NO_BALLS_HIT();
        // With no legal ball down, two cushion hits are a foul and three are not. The eight alone
        // does not count as legal here.
        if (!r.legalBallPocketed && r.railingHitsAfterFirstContact < 3) return Faul::get_ILLEGAL_BREAK_NOT_ENOUGH_RAILING();
        return nullptr;
    }
    if (!r.firstContact) return Faul::get_NO_BALLS_HIT();
    const BallType first = r.firstContact->type;
    const PlayerStats& ps = players_[currentPlayer_];
    // One check per state of the table: a player playing for the eight ball
    // must hit the eight, whatever group they cleared.
    if (match_.isTableOpen) {
        if (first == BallType::EIGHTBALL) return Faul::get_FIRST_CONTACT_NOT_SOLID_OR_STRIPED();
    } else if (turn_.playingForEightBall) {
        if (first != BallType::EIGHTBALL) return Faul::get_FIRST_CONTACT_NOT_EIGHT_BALL();
    } else if (ps.groupType == BallType::SOLIDS) {
        if (first != BallType::SOLIDS) return Faul::get_FIRST_CONTACT_NOT_SOLID();
    } else if (ps.groupType == BallType::STRIPES) {
        if (first != BallType::STRIPES) return Faul::get_FIRST_CONTACT_NOT_STRIPED();
    }
    // Any object ball that drops, legal or not, lifts the need for a cushion hit after the first
    // contact.
    if (!r.anyObjectBallPocketed && r.railingHitsAfterFirstContact == 0) return Faul::get_NO_RAILING_HIT();
    return nullptr;
}

void PoolRulesLocal::endTurn() {
    cancel(runOutCall_);
    const bool eight = turn_.shotResult && turn_.shotResult->eightBallPocketed;
    // An eight pocketed on the break does not end the match; giveTurn() puts it back.
    if (eight && match_.isBreakShotPassed) match_.isOver = true;
    if (callbacks_.onTurnEnd) callbacks_.onTurnEnd();
    if (match_.isOver) {
        cancel(matchEndCall_);
        matchEndCall_ = clock_.delayCall([this] { endMatch(); }, MATCH_END_DELAY, life_.watch());
    } else {
        cancel(nextTurnCall_);
        nextTurnCall_ = clock_.delayCall([this] { startNextTurn(); }, NEXT_TURN_DELAY, life_.watch());
    }
}

void PoolRulesLocal::startNextTurn() {
    // This call has fired, so its handle is cleared and a later cancel() has nothing to remove.
    nextTurnCall_ = 0;
    const ShotResult r = turn_.shotResult.value_or(ShotResult{});
    const bool foul = lastFaul_ != nullptr;
    bool passes = foul;
    if (!match_.isBreakShotPassed) {
        // Whatever happened on the break, it counts as played; groups are never
        // taken on the break.
        match_.isBreakShotPassed = true;
        // A legal ball without a foul keeps the player at the table after the break; the eight
        // alone does not.
        if (!r.legalBallPocketed) passes = true;
    } else if (match_.isTableOpen) {
        // On an open table the first clean legal pocket takes the groups and keeps the turn; a
        // foul or a miss passes it and leaves the table open.
        if (!foul && r.legalBallPocketed && r.firstObjectBallPocketed() > 0)
            assignGroups(r.firstObjectBallPocketed());
        else
            passes = true;
    } else if (!r.legalBallPocketed) {
        passes = true;
    }
    // An unbroken rack comes before a foul: if time runs out on the break, the other player gets a
    // breaking turn and not ball in hand.
    const TurnType& type = !match_.isRackBroken ? TurnType::BREAKING : foul ? TurnType::IN_HAND : TurnType::NORMAL;
    giveTurn(passes ? 1 - currentPlayer_ : currentPlayer_, type);
}

void PoolRulesLocal::assignGroups(int firstObjectBall) {
    const BallType own = balls_[firstObjectBall].type;
    const BallType other = own == BallType::SOLIDS ? BallType::STRIPES : BallType::SOLIDS;
    players_[currentPlayer_].groupType = own;
    players_[1 - currentPlayer_].groupType = other;
    // Balls already down are left out, those from the break included. With only 3 and 11 down and
    // 3 deciding, the player gets solids with 1, 2, 4, 5, 6, 7 left and the opponent has six
    // stripes left.
    for (auto& p : players_) {
        p.groupBallsLeft.clear();
        for (const auto& b : balls_)
            if (b.type == *p.groupType && !b.isInPocket) p.groupBallsLeft.push_back(b.index);
    }
    match_.isTableOpen = false;
}

void PoolRulesLocal::endMatch() {
    // Cleared before onMatchOver, because winnerIndex() answers -1 while this call is pending.
    matchEndCall_ = 0;
    // Sinking the last group ball and the eight in one clean shot ends here: the turn did not
    // start as one for the eight, so it becomes a foul and the opponent wins.
    if (!lastFaul_ && !turn_.playingForEightBall) lastFaul_ = std::make_shared<Faul>(EARLY_EIGHT_TEXT);
    if (callbacks_.onMatchOver) callbacks_.onMatchOver();
}

void PoolRulesLocal::runOut() {
    runOutCall_ = 0;
    if (!match_.isStarted || match_.isOver || turn_.shotResult) return;
    // An empty result closes the turn: it holds no legal ball, and the time foul passes the turn
    // on.
    turn_.shotResult = ShotResult{};
    lastFaul_ = Faul::get_TIMER_RUN_OUT();
    endTurn();
}

bool PoolRulesLocal::isBallLegalTarget(int ballIndex) const {
    if (!validBall(ballIndex)) return false;
    // Asked before the groups, because a player on the eight still has a group type whose balls
    // are no longer legal.
    if (turn_.playingForEightBall) return ballIndex == 8;
    if (match_.isTableOpen) return ballIndex != 8;
    const auto& g = players_[currentPlayer_].groupType;
    return g && balls_[ballIndex].type == *g;
}

std::vector<int> PoolRulesLocal::getGroupBallsLeft(int playerIndex) const {
    if (playerIndex < 0 || playerIndex > 1) return {};
    return players_[playerIndex].groupBallsLeft;
}

bool PoolRulesLocal::isBallInPocket(int ballIndex) const { return validBall(ballIndex) && balls_[ballIndex].isInPocket; }

int PoolRulesLocal::winnerIndex() const {
    if (!match_.isOver || matchEndCall_ != 0) return -1;
    // No new turn is given after the last shot, so currentPlayer_ is still the one who played it;
    // a foul hands the win to the other.
    return lastFaul_ ? 1 - currentPlayer_ : currentPlayer_;
}

// A zero handle means nothing is pending. The handle is taken by reference so that it is zeroed
// for the caller too.
void PoolRulesLocal::cancel(platform::ClockHandle& h) {
    if (h) clock_.remove(h);
    h = 0;
}

// The delayed calls hold this object, so the destructor comes through here as well; a second run
// finds only zero handles.
void PoolRulesLocal::dispose() {
    cancel(runOutCall_);
    cancel(nextTurnCall_);
    cancel(matchEndCall_);
}
