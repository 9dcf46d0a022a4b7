#pragma once

#include <cstdint>

// One frame of an animated emoji: which of the emoji's pictures to show, and for how long.
class EmojiFrame {
public:
    EmojiFrame(std::int32_t txtrIndex, double duration) : txtrIndex(txtrIndex), duration(duration) {}

    const std::int32_t txtrIndex; // index into the emoji's pictures, in name order
    const double duration;        // seconds the frame stays
};
