/*
 * Moves drawings between an active and an idle list, creating one only when none is idle.
 * Returning one unlinks it first, because both lists use the same links.
 */
#include "ui/tournament/PairSpritePool.h"

#include "ui/tournament/TournamentCouple.h"

TournamentCouple* PairSpritePool::borrow() {
    TournamentCouple* c = inactive_.takeFirst();
    if (!c) {
        all_.push_back(TournamentCouple::create());
        c = all_.back().get();
    }
    active_.append(c);
    return c;
}

void PairSpritePool::giveBack(TournamentCouple* c) {
    active_.remove(c);
    inactive_.append(c);
}

void PairSpritePool::dispose() {
    for (auto& c : all_) c->dispose();
    all_.clear();
    active_ = {};
    inactive_ = {};
}
