#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Container.h"

namespace platform {

// A small scene that shows what the display list draws: colour, tint, alpha,
// a nine-slice plate, a rotated mask, the four blend modes, two fragment
// filters (a colour program with a uniform, and a tiling program) and a
// render texture. Built for a 1280 x 720 stage with the background colour
// `BACKGROUND`; `probes()` lists pixels whose colours are known.
class DisplayDemo {
public:
    static constexpr std::uint32_t BACKGROUND = 0x202020;

    // Needs the stage to exist (the render texture draws through it).
    static std::shared_ptr<Container> build();

    struct Probe {
        const char* what;
        int x, y;
        std::uint8_t r, g, b;
        int tolerance;
    };
    static std::vector<Probe> probes();
};

} // namespace platform
