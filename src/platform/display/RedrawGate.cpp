/*
 * Records a frame's calls as commands and copied vertices, then decides in `endFrame` whether the
 * renderer behind sees any of it. Recording fills `current_`; the comparison is made against
 * `last_`, and the two are swapped when the frame ends. Textures are compared by id but replayed
 * by pointer, so the recorded ones are held until the replay is over. Calls must therefore come
 * between `beginFrame` and `endFrame` to be part of a frame.
 */
#include "platform/display/RedrawGate.h"

#include <cstring>

#include "platform/display/TextureBase.h"

namespace platform {

RedrawGate::RedrawGate(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

void RedrawGate::Frame::clear() {
    width = height = 0;
    rgb = 0;
    volatileContent = false;
    commands.clear();
    vertices.clear();
    owners.clear();
    keep.clear();
}

bool RedrawGate::Command::sameAs(const Command& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
    case Kind::Target:
        return targetId == o.targetId && clear == o.clear && rgb == o.rgb && alpha == o.alpha;
    case Kind::Quads:
        // Textures by their process-unique id: a new texture at a freed address is another picture.
        if (state.slotCount != o.state.slotCount) return false;
        // Smoothing is compared on its own because the texture ids say nothing about it.
        for (int i = 0; i < state.slotCount; ++i)
            if (state.slots[static_cast<std::size_t>(i)].smoothing != o.state.slots[static_cast<std::size_t>(i)].smoothing)
                return false;
        return textureIds == o.textureIds && targetId == o.targetId && state.blend == o.state.blend && state.stencil == o.state.stencil &&
               state.stencilRef == o.state.stencilRef && first == o.first && quads == o.quads;
    case Kind::Filter:
        return false;  // never equal: the frame is volatile anyway
    }
    return false;
}

bool RedrawGate::Frame::sameAs(const Frame& o) const {
    if (width != o.width || height != o.height || rgb != o.rgb) return false;
    // Equal counts are checked first, so the loop can index both command lists and `memcmp` can
    // read the same length from both.
    if (commands.size() != o.commands.size() || vertices.size() != o.vertices.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].sameAs(o.commands[i])) return false;
    // Vertices are plain numbers and bytes: equal bytes draw equal pixels.
    return vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0;
}

void RedrawGate::beginFrame(int width, int height, std::uint32_t rgb) {
    // After the swap in `endFrame` this holds the frame before last, so it has to be emptied
    // before recording starts.
    current_.clear();
    current_.width = width;
    current_.height = height;
    current_.rgb = rgb;
}

void RedrawGate::setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) {
    Command c{};
    c.kind = Kind::Target;
    c.state.target = target;
    c.targetId = target ? target->id() : 0;
    hold(target);
    c.clear = clear;
    c.rgb = rgb;
    c.alpha = alpha;
    current_.commands.push_back(c);
}

void RedrawGate::drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                           const std::vector<const DisplayObject*>& owners) {
    if (quads <= 0) return;
    Command c{};
    c.kind = Kind::Quads;
    c.state = state;
    for (int i = 0; i < state.slotCount; ++i) {
        const TextureBase* t = state.texture(i);
        c.textureIds[static_cast<std::size_t>(i)] = t ? t->id() : 0;
        hold(t);
        if (t && t->isRenderTarget()) current_.volatileContent = true;
    }
    c.targetId = state.target ? state.target->id() : 0;
    hold(state.target);
    // An index is kept, not a pointer, because the vertex list may move in memory as later batches
    // are added.
    c.first = current_.vertices.size();
    c.quads = quads;
    c.firstOwner = current_.owners.size();
    // The vertices are copied because they are not drawn until the frame ends, when the caller may
    // have reused its buffer. Each quad takes four, so 3 quads add 12.
    current_.vertices.insert(current_.vertices.end(), vertices, vertices + static_cast<std::size_t>(quads) * 4);
    if (inner_->wantsOwners()) {
        current_.owners.insert(current_.owners.end(), owners.begin(), owners.end());
        c.ownerCount = owners.size();
    }
    current_.commands.push_back(c);
}

void RedrawGate::hold(const TextureBase* texture) {
    if (!texture) return;
    // A texture that no shared pointer owns yields an empty lock here; it is recorded without
    // being held.
    if (auto held = texture->weak_from_this().lock()) current_.keep.push_back(std::move(held));
}

void RedrawGate::runFilter(const FilterPass& pass) {
    Command c{};
    c.kind = Kind::Filter;
    c.pass = pass;
    // A filter's result can change with no change in the commands, so one pass is enough to have
    // the whole frame replayed.
    current_.volatileContent = true;
    current_.commands.push_back(c);
}

void RedrawGate::replay() {
    // The renderer behind gets the whole frame in one go, in the recorded order, which matters
    // because target switches apply to the draws after them.
    inner_->beginFrame(current_.width, current_.height, current_.rgb);
    std::vector<const DisplayObject*> owners;
    const bool wants = inner_->wantsOwners();
    for (std::size_t i = 0; i < current_.commands.size(); ++i) {
        const Command& c = current_.commands[i];
        switch (c.kind) {
        case Kind::Target:
            inner_->setTarget(c.state.target, c.clear, c.rgb, c.alpha);
            break;
        case Kind::Quads: {
            owners.clear();
            if (wants)
                owners.assign(current_.owners.begin() + static_cast<std::ptrdiff_t>(c.firstOwner),
                              current_.owners.begin() + static_cast<std::ptrdiff_t>(c.firstOwner + c.ownerCount));
            inner_->drawQuads(c.state, current_.vertices.data() + c.first, c.quads, owners);
            break;
        }
        case Kind::Filter:
            inner_->runFilter(c.pass);
            break;
        }
    }
    inner_->endFrame();
    // Stored here so that a dropped frame, which skips the replay, goes on reporting the count of
    // the last one drawn.
    drawCalls_ = inner_->drawCalls();
}

void RedrawGate::endFrame() {
    // The cheap flags come first, so the commands and vertices are compared only when the frame
    // could really be dropped.
    const bool unchanged = hasLast_ && !force_ && !current_.volatileContent && current_.sameAs(last_);
    // Cleared whether or not it made a difference, so a forced redraw covers one frame only.
    force_ = false;
    lastDrawn_ = !unchanged;
    if (!unchanged) replay();
    // Compared by id from now on, never drawn again: nothing needs holding.
    current_.keep.clear();
    // Swapping avoids copying the frame and lets both sets of vectors reuse their storage. The
    // texture pointers left in `last_` may dangle from here on and must not be followed.
    std::swap(current_, last_);
    hasLast_ = true;
}

} // namespace platform
