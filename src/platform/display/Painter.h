#pragma once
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
// alpha and blend mode, collects quads into batches (a new batch whenever
// texture, smoothing, blend mode, mask state or target changes), draws masks
// into the stencil buffer and runs fragment filters through off-screen
// textures. The GL and the headless renderer see the same calls.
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
    void drawEffects(DisplayObject& object);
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
    StencilMode stencil_ = StencilMode::Off;
    int depth_ = 0;
    int maskWriting_ = 0;
    TextureBase* target_ = nullptr;
    struct TargetFrame {
        TextureBase* target;
        int depth;
        StencilMode stencil;
    };
    std::vector<TargetFrame> targets_;
    bool inFrame_ = false;
    bool wantsOwners_;
};

} // namespace platform
