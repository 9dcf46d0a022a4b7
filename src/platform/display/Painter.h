#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/RenderBackend.h"
#include "platform/display/Vertex.h"

namespace platform {

class DisplayObject;
class TextureBase;

// Walks the display list for one renderer: keeps the stack of transform,
// alpha and blend mode, collects quads into batches, draws masks and runs
// fragment filters through off-screen textures. The GL and the headless
// renderer see the same calls.
//
// A batch holds quads of up to the renderer's number of texture slots, each
// quad naming its slot; a new batch starts when the blend mode, mask state or
// target changes, when a texture finds no free slot, or when a texture in the
// batch is wanted with the other smoothing. A mask that is a plain rectangle
// on the target (a quad, not rotated off the axes) clips the masked quads in
// geometry; any other mask is drawn into the stencil buffer.
class Painter {
public:
    explicit Painter(RenderBackend& backend);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The painter of the live stage, or null.
    static Painter* current();
    static void setCurrent(Painter* p);

    struct State {
        Matrix matrix;  // local space to target pixels
        float alpha = 1;
        BlendMode blend = BlendMode::Normal;
    };
    const State& state() const { return states_.back(); }

    void beginFrame(int width, int height, std::uint32_t rgb);
    void endFrame();
    // Frames begun by any painter of the process: what a frame's draws name
    // must live until the next one begins.
    static std::uint64_t framesBegun();

    // Draws a child with its own transform, alpha, blend mode, mask and filter.
    void drawObject(DisplayObject& object);
    // Draws an object with `matrix` in place of its own transform (for
    // render textures), keeping its mask and filter.
    void drawObjectWith(DisplayObject& object, const Matrix& matrix, float alpha);
    // Adds quads of local vertices, transformed by the current state.
    void batchQuads(const DisplayObject* owner, TextureBase* texture, bool smoothing, const LocalVertex* vertices,
                    int quads);
    // Sends the pending batch to the renderer.
    void flush();

    // Draws into `target` until `popTarget`; masks there start afresh.
    void pushTarget(TextureBase* target, bool clear, std::uint32_t rgb = 0, float alpha = 0);
    void popTarget();
    bool inFrame() const { return inFrame_; }
    // True while mask shapes are drawn (filters are skipped there).
    bool drawingMask() const { return maskWriting_ > 0; }
    int maskDepth() const { return depth_; }

    RenderBackend& backend() { return backend_; }
    int drawCalls() const { return backend_.drawCalls(); }

private:
    struct Clip {
        float x0, y0, x1, y1;
    };
    void drawEffects(DisplayObject& object);
    bool rectangleClip(DisplayObject& object, DisplayObject& mask, Clip& out);
    // Clips the quads from vertex `first` on to the clip rectangle; returns the quads left.
    int clipQuads(std::size_t first, int quads);
    void drawMaskShape(DisplayObject& object, DisplayObject& mask, StencilMode mode);
    void drawFiltered(DisplayObject& object);
    void push(const Matrix& m, float alpha, BlendMode blend);
    void pop() { states_.pop_back(); }

    RenderBackend& backend_;
    std::vector<State> states_;
    std::vector<Vertex> verts_;
    std::vector<const DisplayObject*> owners_;
    DrawState batch_;
    int quads_ = 0;
    int maxSlots_ = 1;
    // The batch's textures, held until it is drawn.
    std::array<std::shared_ptr<const TextureBase>, MAX_TEXTURE_SLOTS> held_;
    bool clipping_ = false;
    Clip clip_{};
    std::vector<Vertex> clipped_;
    StencilMode stencil_ = StencilMode::Off;
    int depth_ = 0;
    int maskWriting_ = 0;
    TextureBase* target_ = nullptr;
    struct TargetFrame {
        TextureBase* target;
        int depth;
        StencilMode stencil;
        bool clipping;
        Clip clip;
    };
    std::vector<TargetFrame> targets_;
    bool inFrame_ = false;
    bool wantsOwners_;
};

} // namespace platform
