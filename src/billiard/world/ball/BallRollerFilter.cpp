/*
 * Ties a ball's effect to a sheet slot for exactly the filter's lifetime.
 */
#include "billiard/world/ball/BallRollerFilter.h"

#include "billiard/world/ball/BallRollerSheet.h"

BallRollerFilter::BallRollerFilter(std::shared_ptr<BallRollerSheet> sheet, platform::TexturePtr picture)
    : sheet_(std::move(sheet)), picture_(std::move(picture)) {
    slot_ = sheet_->take(this);
    if (slot_ >= 0) output_ = sheet_->slotTexture(slot_);
}

// The sheet holds a bare pointer to this filter and would read it on its next run if the slot were
// not given back.
BallRollerFilter::~BallRollerFilter() { sheet_->release(slot_); }

void BallRollerFilter::invalidate() { sheet_->markDirty(); }
