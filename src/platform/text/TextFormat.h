#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Horizontal placement of each line inside the text's box.
enum class TextAlign { Left, Center, Right };

// "left", "center"/"centre", "right"; anything else reads as left.
TextAlign parseTextAlign(const std::string& name);

// An element format: which face, how large (in the object's own units) and
// which colour. Shared freely; renderers copy it and never change it.
struct TextFormat {
    bool bold = false;
    float size = 30.0f;
    std::uint32_t color = 0xffffff;

    TextFormat() = default;
    TextFormat(float size_, std::uint32_t color_, bool bold_ = false) : bold(bold_), size(size_), color(color_) {}
    bool operator==(const TextFormat&) const = default;
};

} // namespace platform
