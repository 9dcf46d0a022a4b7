#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"

class Timeout;

// The countdown to the three league starts of the running tournament (one
// for the whole process: App's `tourTimer`). League 1 (legends) starts first,
// league 2 (champions) `offsetBetweenLeagues` seconds later and league 3
// (professionals) as much again later. The countdown runs over
// time + 2 x offset seconds, L seconds being left: league 1 starts when L
// falls below 2 x offset, league 2 below offset, league 3 when L reaches 0.
//
// Four ordered handler lists: per-second handlers and one per league start.
// Every add returns a handle, which removal takes; removing a handle that is
// not there does nothing. The lists survive `start` and every purge: each
// view takes out what it added. A handler removed while a list runs is not
// called any more; one added meanwhile first runs at the next call.
class TournamentTimers : public std::enable_shared_from_this<TournamentTimers> {
public:
    using Handler = std::function<void()>;
    using Handle = std::uint64_t;

    static constexpr int LEAGUE_LEGENDS = 1;
    static constexpr int LEAGUE_CHAMPIONS = 2;
    static constexpr int LEAGUE_PROFESSIONALS = 3;

    // The countdown runs on `clock` (the main frame clock in the game; tests
    // pass their own and advance it by hand). The clock must outlive the timers.
    explicit TournamentTimers(platform::FrameClock& clock = platform::FrameClock::main());
    ~TournamentTimers();
    TournamentTimers(const TournamentTimers&) = delete;
    TournamentTimers& operator=(const TournamentTimers&) = delete;

    // Seconds between two consecutive league starts (the application-init
    // key `ttlo`); 0 until set. Takes effect for the running countdown too.
    int offsetBetweenLeagues = 0;

    // Begins a new countdown with `time` seconds to league 1's start (the
    // application-init key `tt`); a running one is dropped first and both
    // announcement flags are cleared. A time that is not finite is ignored;
    // one beyond MAX_SECONDS either way is held to it.
    static constexpr double MAX_SECONDS = 1.0e9;
    void start(double time);

    // L - 2 x offset: seconds to league 1's start, negative once it started.
    double getTimeToTournament() const;
    // L - 2 x offset for 1, L - offset for 2, L for 3, 0 for any other id.
    double getTimeToLeague(int leagueId) const;

    // League 1 / league 2 start announced since the last `start`.
    bool isLegendsStart() const { return isLegendsStart_; }
    bool isChampionsStart() const { return isChampionsStart_; }
    // The countdown is on the frame clock and has not reached 0.
    bool isRunning() const;
    // Seconds left on the countdown (L).
    double secondsLeft() const;

    Handle addHandlerCallback(Handler fn);
    void removeHandlerCallback(Handle handle);
    Handle addLegendsStartCallback(Handler fn);
    void removeLegendsStartCallback(Handle handle);
    Handle addChampsStartCallback(Handler fn);
    void removeChampionsStartCallback(Handle handle);
    Handle addProfessionalsStartCallback(Handler fn);
    void removeProfessionalsStarteCallback(Handle handle);

    // The start list of a league by id (1, 2, 3), for the league cards that
    // get the pair of functions of their league. Any other id adds nothing
    // (handle 0) and removes nothing.
    Handle addLeagueStartCallback(int leagueId, Handler fn);
    void removeLeagueStartCallback(int leagueId, Handle handle);

private:
    class HandlerList {
    public:
        Handle add(Handler fn, Handle handle);
        void remove(Handle handle);
        void run() const;
        std::size_t size() const { return entries_.size(); }

    private:
        struct Entry {
            Handle handle;
            Handler fn;
            bool alive = true;
        };
        std::vector<std::shared_ptr<Entry>> entries_;
    };

    HandlerList* listOf(int leagueId);
    void stopCountdown();
    void onTick();
    void onLeague3Start();

    platform::FrameClock& clock_;
    std::shared_ptr<Timeout> countdown_;
    platform::ClockHandle clockHandle_ = 0;
    bool isLegendsStart_ = false;
    bool isChampionsStart_ = false;
    Handle nextHandle_ = 0;
    HandlerList perSecond_, legends_, champions_, professionals_;
};
