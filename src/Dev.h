#pragma once

// Process-wide values read across the program.
class Dev {
public:
    // True when the application runtime reports no version (no native
    // runtime): start-up then stops before the login step and a login does
    // not store its token. The desktop runtime reports one, so it is false.
    static inline bool noNativeRuntime = false;
    // The tournament return: set by the tournament match joiner, read once by
    // the screen stack when it goes back from a tournament match.
    static inline bool goBackToTournamentScr = false;
    static inline int lastLeagueId = 0;

    // Reads the runtime's version and sets noNativeRuntime from it.
    static void detectNativeRuntime();
    // Forgets the tournament return (a sign-out).
    static void clearTournamentReturn() {
        goBackToTournamentScr = false;
        lastLeagueId = 0;
    }
};
