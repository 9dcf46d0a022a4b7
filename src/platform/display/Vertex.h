#pragma once
#include <cstdint>

namespace platform {

// One vertex as the renderers receive it: position in the target's pixels,
// texture coordinates in the base texture, colour premultiplied by alpha as
// bytes R, G, B, A, and the batch's texture slot it samples. No padding: the
// bytes of equal vertices are equal.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    std::uint8_t slot = 0;
    std::uint8_t unused[3] = {0, 0, 0};
};
static_assert(sizeof(Vertex) == 24);

// One vertex of an object's own geometry, in local space, with a straight
// colour (0xRRGGBB) and alpha. Four make a quad: top left, top right, bottom
// left, bottom right.
struct LocalVertex {
    float x, y, u, v;
    std::uint32_t rgb;
    float alpha;
};

} // namespace platform
