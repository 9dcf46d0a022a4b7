#pragma once
#include <cstdint>

namespace platform {

// One vertex as the renderers receive it: position in the target's pixels,
// texture coordinates in the base texture, colour premultiplied by alpha as
// bytes R, G, B, A.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

// One vertex of an object's own geometry, in local space, with a straight
// colour (0xRRGGBB) and alpha. Four make a quad: top left, top right, bottom
// left, bottom right.
struct LocalVertex {
    float x, y, u, v;
    std::uint32_t rgb;
    float alpha;
};

} // namespace platform
