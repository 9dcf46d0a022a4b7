/*
 * Links drawings through their own two pointers, so a drawing can be in one list at a time and
 * must be removed from it before it is appended to another.
 */
#include "ui/tournament/PairSpriteList.h"

#include "ui/tournament/TournamentCouple.h"

void PairSpriteList::append(TournamentCouple* c) {
    c->prev = tail;
    c->next = nullptr;
    if (tail) tail->next = c;
    else head = c;
    tail = c;
}

// A drawing without `prev` must be the head; otherwise nothing changes.
void PairSpriteList::remove(TournamentCouple* c) {
    if (c->prev) c->prev->next = c->next;
    else if (head == c) head = c->next;
    else return;  // not in this list
    if (c->next) c->next->prev = c->prev;
    else tail = c->prev;
    c->next = c->prev = nullptr;
}

TournamentCouple* PairSpriteList::takeFirst() {
    TournamentCouple* c = head;
    if (c) remove(c);
    return c;
}

std::size_t PairSpriteList::size() const {
    std::size_t n = 0;
    for (auto* c = head; c; c = c->next) ++n;
    return n;
}
