#pragma once
#include <memory>
#include <vector>

#include "ui/tournament/PairData.h"

// Every slot of a bracket, in order: round 0 slot 0 first, the final last.
// A doubly linked list through each slot's `next` and `prev`; the list owns
// its slots, which stay where they are for the list's life.
class PairDataList {
public:
    PairDataList() = default;
    PairDataList(const PairDataList&) = delete;
    PairDataList& operator=(const PairDataList&) = delete;

    // Appends a new slot and returns it.
    PairData& append();
    PairData* head() const { return head_; }
    PairData* tail() const { return tail_; }
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

private:
    std::vector<std::unique_ptr<PairData>> slots_;
    PairData* head_ = nullptr;
    PairData* tail_ = nullptr;
};
