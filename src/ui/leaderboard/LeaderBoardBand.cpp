/*
 * Sorts a leaderboard position into a band with its text format and mark, and finds the band's
 * explanation in the given strings.
 */
#include "ui/leaderboard/LeaderBoardBand.h"

#include "lang/Strings.h"
#include "ui/UITheme.h"

const std::string& LeaderBoardBand::explanation(const Strings& s) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    switch (band) {
    case 1: return s.tournamentLegendsExpl;
    case 2: return s.tournamentChampionsExpl;
    case 3: return s.tournamentProfessionalsExpl;
    default: return none;
    }
}

LeaderBoardBand LeaderBoardBand::of(int position) {
    // The limits are tested in rising order: 300 fails this one and lands in band 2.
    if (position <= 256) return {1, &UITheme::TEXT_FORMAT_RED, "leaderboard-vs-1"};
    if (position <= 512) return {2, &UITheme::TEXT_FORMAT_BLUE, "leaderboard-vs-2"};
    if (position <= LAST_MARKED) return {3, &UITheme::TEXT_FORMAT_GREEN, "leaderboard-vs-3"};
    return {0, &UITheme::TEXT_FORMAT_DEFAULT, {}};
}
