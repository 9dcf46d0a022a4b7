#pragma once
#include <optional>

// How long a ban countdown runs before the game restarts. A ban time that is
// missing or shorter than the floor counts as the floor; the floor starts at
// 10 s and doubles with every further ban in the process, up to 5 minutes, so
// a back end that keeps banning with no time left cannot drive a fast
// restart loop.
class BanDelay {
public:
    static constexpr double FIRST_FLOOR = 10;
    static constexpr double MAX_FLOOR = 300;

    // The countdown for a ban with `seconds` left (none when the answer gave
    // no time); counts this ban for the next floor.
    static double next(std::optional<double> seconds);
    // The floor the next ban gets.
    static double floor();
    // Forgets earlier bans (tests).
    static void reset();
};
