/*
 * Turns the effect's tile counts and offsets into the one uniform of the tiling program, and
 * leaves the uniform alone when nothing has changed.
 */
#include "engine/display/TiledImageFilter.h"

TiledImageFilter::TiledImageFilter() : platform::FragmentFilter(TiledImageEffect::fragmentSource()) {
    setInputSampling(false, false);
    prepare();
}

void TiledImageFilter::prepare() {
    const auto& u = uniforms();
    auto it = u.find(TiledImageEffect::CONSTANTS);
    // Narrowed to float before the comparison, because a double such as 0.1 would never equal its
    // stored float copy.
    const float x = static_cast<float>(effect_.tileX), y = static_cast<float>(effect_.tileY);
    const float z = static_cast<float>(effect_.offsetX), w = static_cast<float>(effect_.offsetY);
    // Only a change drops a cached output.
    if (it != u.end() && it->second.values == std::vector<float>{x, y, z, w}) return;
    setUniform(TiledImageEffect::CONSTANTS, x, y, z, w);
}
