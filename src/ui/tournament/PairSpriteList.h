#pragma once
#include <cstddef>

class TournamentCouple;

// A doubly linked list of slot drawings through their `next` and `prev`. It
// owns nothing: the pool keeps every drawing alive.
class PairSpriteList {
public:
    TournamentCouple* head = nullptr;
    TournamentCouple* tail = nullptr;

    void append(TournamentCouple* c);
    void remove(TournamentCouple* c);
    // Takes the first drawing out and returns it, or null when empty.
    TournamentCouple* takeFirst();
    bool isEmpty() const { return head == nullptr; }
    std::size_t size() const;
};
