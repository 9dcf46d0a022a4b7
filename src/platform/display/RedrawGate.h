#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/RenderBackend.h"

namespace platform {

// A renderer in front of another that passes a frame on only when it differs
// from the frame before: it records the frame's commands and vertices, and at
// the frame's end either replays them to the renderer behind it or, when they
// equal the last frame's, drops them, so the picture on screen stays as it is.
//
// Frames that run a filter program or sample an off-screen texture are always
// passed on: what those draw can change without any command changing.
class RedrawGate : public RenderBackend {
public:
    explicit RedrawGate(std::unique_ptr<RenderBackend> inner);

    // The next frame is passed on whatever it holds (a screenshot, a window
    // uncovered again).
    void forceNext() { force_ = true; }
    // Whether the last finished frame was passed on.
    bool lastFrameDrawn() const { return lastDrawn_; }
    RenderBackend& inner() { return *inner_; }

    void beginFrame(int width, int height, std::uint32_t rgb) override;
    void endFrame() override;
    void setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) override;
    void drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                   const std::vector<const DisplayObject*>& owners) override;
    void runFilter(const FilterPass& pass) override;
    bool wantsOwners() const override { return inner_->wantsOwners(); }
    int textureSlots() const override { return inner_->textureSlots(); }
    // The draw calls the last frame takes (the same frame's count when it was dropped).
    int drawCalls() const override { return drawCalls_; }

private:
    enum class Kind : std::uint8_t { Target, Quads, Filter };
    struct Command {
        Kind kind;
        // Target: `target`, clear flag, colour, alpha. Quads: state, first vertex, quads.
        // Filter: the pass.
        DrawState state;
        std::array<std::uint64_t, MAX_TEXTURE_SLOTS> textureIds{};
        std::uint64_t targetId = 0;
        bool clear = false;
        std::uint32_t rgb = 0;
        float alpha = 0;
        std::size_t first = 0;
        int quads = 0;
        std::size_t firstOwner = 0, ownerCount = 0;
        FilterPass pass;
        bool sameAs(const Command& o) const;
    };
    struct Frame {
        int width = 0, height = 0;
        std::uint32_t rgb = 0;
        bool volatileContent = false;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<const DisplayObject*> owners;
        // The frame's textures, held until it has been replayed: a texture
        // replaced while the frame is drawn (a glyph page that grew) would
        // otherwise be gone by the frame's end.
        std::vector<std::shared_ptr<const TextureBase>> keep;
        void clear();
        bool sameAs(const Frame& o) const;
    };
    void replay();
    void hold(const TextureBase* texture);

    std::unique_ptr<RenderBackend> inner_;
    Frame current_, last_;
    bool hasLast_ = false;
    bool force_ = false;
    bool lastDrawn_ = false;
    int drawCalls_ = 0;
};

} // namespace platform
