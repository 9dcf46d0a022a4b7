/*
 * Finds a sheet with the same picture base and a free slot, or starts a new one.
 */
#include "billiard/world/ball/BallRollerSheets.h"

std::unique_ptr<BallRollerFilter> BallRollerSheets::filterFor(const platform::TexturePtr& picture) {
    const auto& base = picture ? picture->base() : nullptr;
    for (const auto& s : sheets_)
        if (s->picture() == base && !s->full()) return std::make_unique<BallRollerFilter>(s, picture);
    auto sheet = std::make_shared<BallRollerSheet>(base);
    // Index 0 puts the updater before the rollers, so the slots are redrawn before they are shown.
    rollers_->addChildAt(sheet->updater(), 0);
    sheets_.push_back(sheet);
    return std::make_unique<BallRollerFilter>(sheet, picture);
}
