#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/Vertex.h"

namespace platform {

class DisplayObject;
class FragmentFilter;
class TextureBase;

// How a batch uses the stencil buffer, which holds the nesting depth of masks.
enum class StencilMode {
    Off,        // no mask: draw everywhere
    Test,       // draw where the stencil equals `stencilRef`
    Increment,  // mask shape: raise the stencil from `stencilRef`, no colour written
    Decrement,  // mask shape: lower the stencil back to `stencilRef - 1`, no colour written
};

// The most textures one draw call samples; each vertex names its slot.
inline constexpr int MAX_TEXTURE_SLOTS = 8;

// A texture a batch samples and how: smoothing is a property of the bound
// texture, so one texture is never wanted both ways in one batch.
struct TextureSlot {
    TextureBase* texture = nullptr;  // null: plain colour (white)
    bool smoothing = true;

    bool operator==(const TextureSlot&) const = default;
};

// Everything one draw call holds: the textures its quads sample (slot i is
// `Vertex::slot` i) and the state they must share.
struct DrawState {
    std::array<TextureSlot, MAX_TEXTURE_SLOTS> slots{};
    int slotCount = 0;
    BlendMode blend = BlendMode::Normal;
    StencilMode stencil = StencilMode::Off;
    int stencilRef = 0;
    TextureBase* target = nullptr;   // null: the screen

    TextureBase* texture(int slot = 0) const { return slots[static_cast<std::size_t>(slot)].texture; }
    // Blend mode, stencil and target: what quads of any textures must share.
    bool sharesPipeline(const DrawState& o) const {
        return blend == o.blend && stencil == o.stencil && stencilRef == o.stencilRef && target == o.target;
    }
    bool operator==(const DrawState&) const = default;
};

// One filter program run: `input` drawn through the filter's program into
// `output`, covering it.
struct FilterPass {
    const FragmentFilter* filter = nullptr;
    TextureBase* input = nullptr;
    TextureBase* output = nullptr;
};

// What the painter's traversal hands to a renderer: batches of quads in
// target pixels, target switches and filter passes.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Starts a frame on the screen of the given size, cleared to the colour.
    virtual void beginFrame(int width, int height, std::uint32_t rgb) = 0;
    virtual void endFrame() = 0;
    // Switches the output (null: the screen) and, for a texture, clears it
    // when `clear` is set.
    virtual void setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) = 0;
    // `quads` quads of four vertices each (two triangles per quad).
    virtual void drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                           const std::vector<const DisplayObject*>& owners) = 0;
    virtual void runFilter(const FilterPass& pass) = 0;
    // Whether the owners of each batch are wanted (headless records them).
    virtual bool wantsOwners() const { return false; }
    // How many texture slots one batch may use (1 to MAX_TEXTURE_SLOTS).
    virtual int textureSlots() const { return 1; }
    // Draw calls issued since the frame began.
    virtual int drawCalls() const = 0;
};

} // namespace platform
