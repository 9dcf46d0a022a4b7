#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/RenderBackend.h"

namespace platform {

// Records what would be drawn, for tests and headless runs: one entry per
// draw call (a batch of quads or a filter pass) and per target switch.
// Batches take the same texture slots as on GL.
class HeadlessRenderer : public RenderBackend {
public:
    struct Call {
        enum class Kind { Quads, Filter, Target } kind = Kind::Quads;
        DrawState state;
        int quads = 0;
        // Per texture slot (0: plain colour); a filter pass: its input.
        std::vector<std::uint64_t> textureIds;
        std::uint64_t targetId = 0;   // 0: the screen
        const FragmentFilter* filter = nullptr;
        std::vector<const DisplayObject*> owners;
        std::vector<Vertex> vertices;  // only while `recordVertices` is on

        bool samples(std::uint64_t textureId) const {
            for (std::uint64_t id : textureIds)
                if (id == textureId) return true;
            return false;
        }
    };

    void beginFrame(int width, int height, std::uint32_t rgb) override;
    void endFrame() override {}
    void setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) override;
    void drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                   const std::vector<const DisplayObject*>& owners) override;
    void runFilter(const FilterPass& pass) override;
    bool wantsOwners() const override { return true; }
    // As many as the GL renderer offers on any ES 2.0 device, so that both count the same calls.
    int textureSlots() const override { return MAX_TEXTURE_SLOTS; }
    int drawCalls() const override { return drawCalls_; }

    // The calls of the current (or last) frame.
    const std::vector<Call>& calls() const { return calls_; }
    // Only the batches of quads that draw colour (mask shapes excluded).
    std::vector<const Call*> colorBatches() const;
    // The batch that drew `object` on the screen (else off-screen), or null.
    const Call* batchOf(const DisplayObject* object) const;
    std::uint64_t frames() const { return frames_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t clearColor() const { return clear_; }

    bool recordVertices = true;

private:
    std::vector<Call> calls_;
    int drawCalls_ = 0;
    std::uint64_t frames_ = 0;
    int width_ = 0, height_ = 0;
    std::uint32_t clear_ = 0;
};

} // namespace platform
