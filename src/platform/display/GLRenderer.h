#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/RenderBackend.h"

namespace platform {

class FragmentFilter;
class TextureBase;

// Draws the painter's batches with OpenGL ES 2.0-level calls (also valid on
// a desktop GL 2.1 context): programs for coloured and textured quads and
// for mask shapes written into the stencil buffer, one of each per number of
// textures a batch samples (each vertex picks its texture unit), and the
// programs of fragment filters. Needs the runtime's GL context to be current.
class GLRenderer : public RenderBackend {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    bool ok() const { return ok_; }

    void beginFrame(int width, int height, std::uint32_t rgb) override;
    void endFrame() override;
    void setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) override;
    void drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                   const std::vector<const DisplayObject*>& owners) override;
    void runFilter(const FilterPass& pass) override;
    int drawCalls() const override { return drawCalls_; }
    int textureSlots() const override { return slots_; }

    // Deletes GL names that belong to the live context (no-op otherwise).
    static void release(TextureBase& texture);
    static void release(const FragmentFilter& filter);
    // Most quads one draw call takes (16-bit indices).
    static constexpr int MAX_QUADS = 16383;

private:
    struct Program {
        unsigned id = 0;
        int mvp = -1, texture = -1, textureSize = -1;
    };
    bool build(Program& p, const std::string& vs, const std::string& fs, std::string& error);
    // The program for quads sampling `slots` textures (built on first use; null if it does not build).
    const Program* quadProgram(bool mask, int slots);
    bool bindTexture(TextureBase* t, bool smoothing, bool repeat);
    bool ensureTarget(TextureBase& t);
    void useProgram(const Program& p, int width, int height, bool flipY);
    void applyBlend(BlendMode m);
    void applyStencil(StencilMode m, int ref);
    void drawBuffer(const Vertex* vertices, int quads);

    bool ok_ = false;
    // [0] colour, [1] mask shapes; index: slots - 1. A failed build keeps id 0 and `failed_`.
    std::array<std::array<Program, MAX_TEXTURE_SLOTS>, 2> quads_{};
    std::array<std::array<bool, MAX_TEXTURE_SLOTS>, 2> failed_{};
    Program copy_;
    int slots_ = 1;
    unsigned vbo_ = 0, ibo_ = 0;
    std::unique_ptr<TextureBase> white_;
    int screenW_ = 0, screenH_ = 0;
    int targetW_ = 0, targetH_ = 0;
    bool targetIsTexture_ = false;
    bool targetFailed_ = false;  // draws for a target that could not be made are dropped
    int drawCalls_ = 0;
};

} // namespace platform
