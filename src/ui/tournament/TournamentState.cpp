/*
 * Gives each state a fixed name for the log.
 */
#include "ui/tournament/TournamentState.h"

const char* TournamentState::toString() const {
    switch (id_) {
    case Id::Invalid: return "INVALID";
    case Id::PreTournament: return "PRE_TOURNAMENT";
    case Id::PreRoundStart: return "PRE_ROUND_START";
    case Id::PreRoundDeadline: return "PRE_ROUND_DEADLINE";
    case Id::RoundInProgress: return "ROUND_IN_PROGRESS";
    case Id::BreakTime: return "BREAKTIME";
    case Id::PostTournament: return "POST_TOURNAMENT";
    }
    // Reached only by a value outside the enum, since every enumerator has its own case above.
    return "INVALID";
}
