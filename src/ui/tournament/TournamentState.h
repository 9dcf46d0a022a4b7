/*
 * Wraps a private enum in a small value type, so other code can only copy the named constants or
 * make an INVALID state. Comparison and the is... tests look at the id alone, which makes copies
 * as good as the constants themselves.
 */
#pragma once

// The state of a league's current round as the bracket screen sees it: a
// closed set of seven constants, compared by identity. A default-made state
// is INVALID.
class TournamentState {
public:
    // Only declared here, because the class is still incomplete at this point; the definitions
    // follow below it.
    static const TournamentState INVALID;
    static const TournamentState PRE_TOURNAMENT;
    static const TournamentState PRE_ROUND_START;
    static const TournamentState PRE_ROUND_DEADLINE;
    static const TournamentState ROUND_IN_PROGRESS;
    static const TournamentState BREAKTIME;
    static const TournamentState POST_TOURNAMENT;

    constexpr TournamentState() = default;
    constexpr bool operator==(const TournamentState&) const = default;

    constexpr bool isPostTournament() const { return id_ == Id::PostTournament; }
    constexpr bool isPreTournamentStart() const { return id_ == Id::PreTournament; }
    constexpr bool isPreRoundStart() const { return id_ == Id::PreRoundStart; }
    constexpr bool isPreRoundDeadline() const { return id_ == Id::PreRoundDeadline; }
    constexpr bool isRoundInProgress() const { return id_ == Id::RoundInProgress; }
    constexpr bool isBreakTime() const { return id_ == Id::BreakTime; }
    constexpr bool isValid() const { return id_ != Id::Invalid; }
    // Neither before the tournament nor after it.
    constexpr bool tournamentIsInProgress() const { return id_ != Id::PostTournament && id_ != Id::PreTournament; }

    // The constant's name, for the log ("PRE_ROUND_START").
    const char* toString() const;

private:
    // A new value also needs a constant, its definition below and a case in toString(), which
    // otherwise reports it as INVALID.
    enum class Id { Invalid, PreTournament, PreRoundStart, PreRoundDeadline, RoundInProgress, BreakTime, PostTournament };
    // Private, so no state can be made from an arbitrary id outside the class.
    constexpr explicit TournamentState(Id id) : id_(id) {}
    Id id_ = Id::Invalid;
};

// Defined inline, so that each source file including this header may hold the definition without a
// clash at link time.
inline constexpr TournamentState TournamentState::INVALID{TournamentState::Id::Invalid};
inline constexpr TournamentState TournamentState::PRE_TOURNAMENT{TournamentState::Id::PreTournament};
inline constexpr TournamentState TournamentState::PRE_ROUND_START{TournamentState::Id::PreRoundStart};
inline constexpr TournamentState TournamentState::PRE_ROUND_DEADLINE{TournamentState::Id::PreRoundDeadline};
inline constexpr TournamentState TournamentState::ROUND_IN_PROGRESS{TournamentState::Id::RoundInProgress};
inline constexpr TournamentState TournamentState::BREAKTIME{TournamentState::Id::BreakTime};
inline constexpr TournamentState TournamentState::POST_TOURNAMENT{TournamentState::Id::PostTournament};
