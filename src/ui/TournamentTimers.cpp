#include "ui/TournamentTimers.h"

#include <algorithm>
#include <cmath>

#include "billiard/other/Timeout.h"

TournamentTimers::TournamentTimers(platform::FrameClock& clock) : clock_(clock) {}

TournamentTimers::~TournamentTimers() { stopCountdown(); }

void TournamentTimers::stopCountdown() {
    if (!countdown_) return;
    countdown_->stop();
    countdown_->onTickSecondCallback = nullptr;
    countdown_->onReachZeroCallback = nullptr;
    clock_.remove(clockHandle_);
    clockHandle_ = 0;
    countdown_.reset();
}

void TournamentTimers::start(double time) {
    if (!std::isfinite(time)) return;
    // Within what the countdown's whole seconds can hold (some 31 years).
    time = std::clamp(time, -MAX_SECONDS, MAX_SECONDS);
    stopCountdown();
    isLegendsStart_ = false;
    isChampionsStart_ = false;
    countdown_ = std::make_shared<Timeout>();
    countdown_->onTickSecondCallback = [this] { onTick(); };
    countdown_->onReachZeroCallback = [this] { onLeague3Start(); };
    clockHandle_ = clock_.add(countdown_);
    countdown_->start(time + 2.0 * offsetBetweenLeagues);
}

double TournamentTimers::secondsLeft() const { return countdown_ ? countdown_->timeLeftSeconds() : 0.0; }

bool TournamentTimers::isRunning() const { return countdown_ && countdown_->isRunning(); }

double TournamentTimers::getTimeToTournament() const { return secondsLeft() - 2.0 * offsetBetweenLeagues; }

double TournamentTimers::getTimeToLeague(int leagueId) const {
    switch (leagueId) {
    case LEAGUE_LEGENDS: return secondsLeft() - 2.0 * offsetBetweenLeagues;
    case LEAGUE_CHAMPIONS: return secondsLeft() - offsetBetweenLeagues;
    case LEAGUE_PROFESSIONALS: return secondsLeft();
    default: return 0;
    }
}

void TournamentTimers::onTick() {
    perSecond_.run();
    const double left = secondsLeft();
    // One announcement a tick, league 2 tested first: when both are due at
    // once, league 2 comes on this tick and league 1 on the next.
    if (left < offsetBetweenLeagues && !isChampionsStart_) {
        isChampionsStart_ = true;
        champions_.run();
    } else if (left < 2.0 * offsetBetweenLeagues && !isLegendsStart_) {
        isLegendsStart_ = true;
        legends_.run();
    }
}

void TournamentTimers::onLeague3Start() {
    // Every start is behind us now. A league never announced on a tick (no
    // offset between the leagues, or a countdown that began at or below 0)
    // is announced here, so no view keeps a countdown standing at zero.
    if (!isLegendsStart_) {
        isLegendsStart_ = true;
        legends_.run();
    }
    if (!isChampionsStart_) {
        isChampionsStart_ = true;
        champions_.run();
    }
    professionals_.run();
}

TournamentTimers::HandlerList* TournamentTimers::listOf(int leagueId) {
    switch (leagueId) {
    case LEAGUE_LEGENDS: return &legends_;
    case LEAGUE_CHAMPIONS: return &champions_;
    case LEAGUE_PROFESSIONALS: return &professionals_;
    default: return nullptr;
    }
}

TournamentTimers::Handle TournamentTimers::addHandlerCallback(Handler fn) { return perSecond_.add(std::move(fn), ++nextHandle_); }
void TournamentTimers::removeHandlerCallback(Handle handle) { perSecond_.remove(handle); }
TournamentTimers::Handle TournamentTimers::addLegendsStartCallback(Handler fn) { return legends_.add(std::move(fn), ++nextHandle_); }
void TournamentTimers::removeLegendsStartCallback(Handle handle) { legends_.remove(handle); }
TournamentTimers::Handle TournamentTimers::addChampsStartCallback(Handler fn) { return champions_.add(std::move(fn), ++nextHandle_); }
void TournamentTimers::removeChampionsStartCallback(Handle handle) { champions_.remove(handle); }
TournamentTimers::Handle TournamentTimers::addProfessionalsStartCallback(Handler fn) {
    return professionals_.add(std::move(fn), ++nextHandle_);
}
void TournamentTimers::removeProfessionalsStarteCallback(Handle handle) { professionals_.remove(handle); }

TournamentTimers::Handle TournamentTimers::addLeagueStartCallback(int leagueId, Handler fn) {
    auto* list = listOf(leagueId);
    return list ? list->add(std::move(fn), ++nextHandle_) : 0;
}

void TournamentTimers::removeLeagueStartCallback(int leagueId, Handle handle) {
    if (auto* list = listOf(leagueId)) list->remove(handle);
}

TournamentTimers::Handle TournamentTimers::HandlerList::add(Handler fn, Handle handle) {
    if (!fn) return 0;
    entries_.push_back(std::make_shared<Entry>(Entry{handle, std::move(fn), true}));
    return handle;
}

void TournamentTimers::HandlerList::remove(Handle handle) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [handle](const auto& e) { return e->handle == handle; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    entries_.erase(it);
}

void TournamentTimers::HandlerList::run() const {
    // The handlers held now, in the order added; one removed meanwhile is
    // skipped, one added meanwhile waits for the next run.
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
        if (e->alive) {
            auto fn = e->fn;
            fn();
        }
}
