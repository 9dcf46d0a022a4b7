#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "ui/tournament/PairDataList.h"
#include "ui/tournament/TournamentState.h"
#include "ui/tournament/UserData.h"

// A league's live tournament as the bracket screen holds it: the knockout
// bracket built from the first answer that carries one (`td`), the current
// round and its times from every answer after it, and the round state that
// `advanceTime` re-evaluates once a frame. All times are seconds; `now` is
// the back end's clock in Unix seconds, read through the function given at
// construction. The model never trusts an answer's shape: a missing or
// wrong-kind key reads as absent, a bracket of the wrong shape is logged and
// changes no slot.
//
// The fields are the screen's and the view's to read; only the model's
// operations (and the view's layout fields of each slot) change them.
class TournamentData {
public:
    using Now = std::function<double()>;
    using StateChange = std::function<void(TournamentState)>;

    // The rounds of the format; later answers need at least this many.
    static constexpr int ROUNDS = 8;
    // The most rounds a first bracket may build (its first round then holds
    // 2^(MAX_ROUNDS - 1) slots); further rounds of an answer are not read.
    static constexpr int MAX_ROUNDS = 8;
    static constexpr const char* ERROR_TD_MISSING = "ERROR UPDATING TOURNAMENT DATA: property 'td' missing";

    explicit TournamentData(Now now);

    // Builds the bracket from an answer that carries `td` (at least one round)
    // and applies it as `update` does. False, with nothing built, for an answer
    // without a usable `td`, or when the model was built already.
    bool initialize(const nlohmann::json& data, std::int32_t myID);
    // Applies a later answer: round, participants, bracket, timing, stagger.
    void update(const nlohmann::json& data);
    // Once a frame: statePrev = state, state = determineState(), and a change
    // is reported through callback_OnStateChange.
    void advanceTime(double seconds);
    TournamentState determineState() const;

    // The slot, or null; both walk the list from its head.
    PairData* getPair(int round, int index) const;
    PairData* getPairByMatchID(std::int32_t matchId) const;

    int countRounds() const { return roundsTotal; }
    // 2^(roundsTotal - round - 1); 0 for a round outside the bracket.
    int countMatches(int round) const;

    int currentRoundNumber() const { return currentRoundIndex + 1; }
    // nrt - now - stagger.
    double currentRoundStartTimeLeft() const;
    // nrt + wot - now: the entry deadline is not staggered.
    double currentRoundDeadlineTimeLeft() const;
    // Start time left - 30: the break ends 30 s before the next (staggered) start.
    double breakTimeLeft() const;

    bool isBuilt() const { return roundsTotal > 0; }

    int roundsTotal = 0;
    PairDataList pairs;
    std::map<std::int32_t, UserData> usersData;
    int currentRoundIndex = -1;
    std::int64_t currentRoundStartTime = 0;
    int currentRoundMatchesLeft = 0;
    int waitingForOpponentTime = 0;
    int breakDuration = 0;
    int breakRoundIndex = 0;
    int maxPlayerTimeForMatch = 0;
    std::int32_t myID = -10;
    int myRoundIndex = -10;
    int myMatchIndex = -10;
    bool isOver = false;
    double roundStartTimeOffset = 0;
    TournamentState state;
    TournamentState statePrev;
    StateChange callback_OnStateChange;

    // The join stagger of a slot index: 0.5 x (index mod 32) - 8 seconds, 0
    // for no slot (an index below 0).
    static double staggerOf(int matchIndex);

private:
    void applyRound(const nlohmann::json& data);
    void applyParticipants(const nlohmann::json& data);
    void applyBracket(const nlohmann::json& data);
    void applyTiming(const nlohmann::json& data);
    void applySeat(UserBadgeData& seat, std::int32_t id, bool offline, std::int32_t winner);

    Now now_;
};
