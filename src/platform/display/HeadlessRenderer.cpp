/*
 * Records each frame's work in a list that tests can query, and draws nothing. Starting a frame
 * empties the list, then target switches, quad batches and filter passes are appended in call
 * order. The queries return pointers into that list, so they hold only until the next call is
 * recorded or the next frame begins.
 */
#include "platform/display/HeadlessRenderer.h"

#include <algorithm>

#include "platform/display/TextureBase.h"

namespace platform {

void HeadlessRenderer::beginFrame(int width, int height, std::uint32_t rgb) {
    calls_.clear();
    drawCalls_ = 0;
    ++frames_;
    width_ = width;
    height_ = height;
    clear_ = rgb;
}

void HeadlessRenderer::setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) {
    (void)clear, (void)rgb, (void)alpha;
    Call c;
    c.kind = Call::Kind::Target;
    c.targetId = target ? target->id() : 0;
    c.state.target = target;
    calls_.push_back(std::move(c));
}

void HeadlessRenderer::drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                                 const std::vector<const DisplayObject*>& owners) {
    Call c;
    c.kind = Call::Kind::Quads;
    c.state = state;
    c.quads = quads;
    for (int i = 0; i < state.slotCount; ++i) {
        const TextureBase* t = state.texture(i);
        c.textureIds.push_back(t ? t->id() : 0);
    }
    c.targetId = state.target ? state.target->id() : 0;
    c.owners = owners;
    // The caller may reuse its vertex buffer afterwards, as Painter does, so the data is copied: 3
    // quads take 12 vertices.
    if (recordVertices) c.vertices.assign(vertices, vertices + static_cast<std::size_t>(quads) * 4);
    calls_.push_back(std::move(c));
    ++drawCalls_;
}

void HeadlessRenderer::runFilter(const FilterPass& pass) {
    Call c;
    c.kind = Call::Kind::Filter;
    c.filter = pass.filter;
    c.quads = 1;
    c.textureIds = {pass.input ? pass.input->id() : 0};
    c.targetId = pass.output ? pass.output->id() : 0;
    calls_.push_back(std::move(c));
    ++drawCalls_;
}

// Batches in the other stencil modes are mask shapes, which change the stencil and not the
// picture.
std::vector<const HeadlessRenderer::Call*> HeadlessRenderer::colorBatches() const {
    std::vector<const Call*> out;
    for (const Call& c : calls_)
        if (c.kind == Call::Kind::Quads &&
            (c.state.stencil == StencilMode::Off || c.state.stencil == StencilMode::Test))
            out.push_back(&c);
    return out;
}

const HeadlessRenderer::Call* HeadlessRenderer::batchOf(const DisplayObject* object) const {
    const Call* offscreen = nullptr;
    for (const Call* c : colorBatches()) {
        if (std::find(c->owners.begin(), c->owners.end(), object) == c->owners.end()) continue;
        // A filtered object can own two batches, its content in the filter's input and the
        // finished quad on the screen. The screen one wins wherever it stands; otherwise the first
        // off-screen one is returned.
        if (c->targetId == 0) return c;
        if (!offscreen) offscreen = c;
    }
    return offscreen;
}

} // namespace platform
