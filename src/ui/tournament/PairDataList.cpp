/*
 * Each slot is allocated on its own, so growth of the vector leaves the linked addresses valid.
 */
#include "ui/tournament/PairDataList.h"

PairData& PairDataList::append() {
    slots_.push_back(std::make_unique<PairData>());
    PairData* slot = slots_.back().get();
    slot->prev = tail_;
    if (tail_) tail_->next = slot;
    else head_ = slot;
    tail_ = slot;
    return *slot;
}
