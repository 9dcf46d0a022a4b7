#pragma once
#include "engine/display/TiledImageEffect.h"
#include "platform/display/FragmentFilter.h"

// The fragment filter of a `TiledImage`: one pass of the tiling program,
// sampling its input with nearest texels.
class TiledImageFilter : public platform::FragmentFilter {
public:
    TiledImageFilter();

    TiledImageEffect& tiledEffect() { return effect_; }
    const TiledImageEffect& tiledEffect() const { return effect_; }

    // Uploads the effect's four numbers before each run.
    void prepare() override;

private:
    TiledImageEffect effect_;
};
