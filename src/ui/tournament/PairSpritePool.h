#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "ui/tournament/PairSpriteList.h"

class TournamentCouple;

// The slot drawings of one board: a slot coming into view borrows one (the
// first idle one, or a new one), a slot leaving the view returns it. No
// drawing is destroyed while the pool lives.
class PairSpritePool {
public:
    TournamentCouple* borrow();
    void giveBack(TournamentCouple* c);
    std::size_t created() const { return all_.size(); }
    const PairSpriteList& active() const { return active_; }
    const PairSpriteList& inactive() const { return inactive_; }
    void dispose();

private:
    std::vector<std::shared_ptr<TournamentCouple>> all_;
    PairSpriteList active_, inactive_;
};
