/*
 * Turns a text, a style and an optional box into textured quads in two cached steps: a TextLayout
 * first, then vertex batches per atlas page. Setters that change what the layout is built from
 * drop both caches, and nothing is rebuilt until a size query, a hit test or a drawing asks for
 * it. Quads are reused while the raster pixel size and the atlas generation stay the same. The box
 * is stored without the object's scale, which width() and height() apply on the way out.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"
#include "platform/text/GlyphAtlas.h"

namespace platform {

TextField::TextField(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) {}

// The flags fall together because the quads are made from the layout's glyph positions.
void TextField::invalidate() {
    layoutValid_ = false;
    quadsValid_ = false;
    touchRevision();
}

void TextField::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalidate();
}

void TextField::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    // A change of colour alone also lays the text out again; the quads need it because each vertex
    // carries the colour.
    if (format == style_.format) return;
    style_.format = format;
    invalidate();
}

void TextField::setAlign(TextAlign align) {
    if (align == style_.align) return;
    style_.align = align;
    invalidate();
}

void TextField::setWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    invalidate();
}

void TextField::setBaselineFontSize(float size) {
    if (size == style_.baselineFontSize) return;
    style_.baselineFontSize = size;
    invalidate();
}

const TextLayout& TextField::layout() {
    if (!layoutValid_) {
        // The box and wrap widths are set on a copy at each build, so whatever style_ holds in
        // those two fields has no effect.
        TextStyle s = style_;
        s.boxWidth = boxW_;
        s.wrapWidth = wordWrap_ && boxW_ > 0 ? boxW_ : 0;
        layout_ = TextLayout::build(text_, s);
        layoutValid_ = true;
        ++layouts_;
    }
    return layout_;
}

float TextField::width() {
    const float w = boxW_ > 0 ? boxW_ : layout().width();
    return w * std::fabs(scaleX());
}

float TextField::height() {
    const float h = boxH_ > 0 ? boxH_ : layout().height();
    return h * std::fabs(scaleY());
}

void TextField::setWidth(float w) {
    // The size is given with the scale applied and stored without it: 200 at scale 2 stores 100.
    // At scale 0 there is nothing to divide by, so the value is kept as given.
    const float unscaled = scaleX() != 0 ? w / std::fabs(scaleX()) : w;
    if (unscaled == boxW_) return;
    boxW_ = std::max(0.0f, unscaled);
    invalidate();
}

void TextField::setHeight(float h) {
    const float unscaled = scaleY() != 0 ? h / std::fabs(scaleY()) : h;
    if (unscaled == boxH_) return;
    boxH_ = std::max(0.0f, unscaled);
    // The layout does not depend on the box height, so both caches stay valid.
    touchRevision();
}

void TextField::clearWidth() { setWidth(0); }
void TextField::clearHeight() { setHeight(0); }

bool TextField::contentBounds(const Matrix& toTarget, Rectangle& out) {
    const float w = boxW_ > 0 ? boxW_ : layout().width();
    const float h = boxH_ > 0 ? boxH_ : layout().height();
    out = toTarget.transformRect({0, 0, w, h});
    return true;
}

DisplayObject* TextField::hitTest(Point local) {
    if (!hittable()) return nullptr;
    const float w = boxW_ > 0 ? boxW_ : layout().width();
    const float h = boxH_ > 0 ? boxH_ : layout().height();
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= w && local.y <= h;
    return inside && hitTestMask(local) ? this : nullptr;
}

void TextField::render(Painter& painter) {
    const TextLayout& l = layout();
    if (l.glyphs().empty()) return;
    GlyphAtlas& atlas = GlyphAtlas::instance();
    const Matrix& m = painter.state().matrix;
    // This is the mean scale of the matrix: 4 by 1 has determinant 4 and gives 2. Rotation leaves
    // it alone and mirroring only flips the sign.
    const float onScreen = std::sqrt(std::fabs(m.determinant()));
    const float size = style_.format.size;
    // Size 30 at scale 1.5 is rasterised at 45 pixels. Above 256 the raster stays at 256 and the
    // quads stretch it.
    const int px = std::clamp(static_cast<int>(std::lround(size * onScreen)), 1, 256);
    // A full atlas may start afresh while this text fills it: build again then.
    for (int attempt = 0; attempt < 2 && (!quadsValid_ || px != builtPixelSize_ ||
                                          atlas.generation() != builtGeneration_); ++attempt) {
        // Read before any glyph is fetched: if the atlas starts afresh during the loop, the stored
        // generation no longer matches and the second attempt runs.
        const std::uint64_t generation = atlas.generation();
        batches_.clear();
        // Pixels per unit of this object's space at the raster size.
        const float unitsPerPixel = size / static_cast<float>(px);
        const std::uint32_t rgb = style_.format.color;
        for (const PlacedGlyph& g : l.glyphs()) {
            const GlyphAtlas::Entry& e = atlas.glyph(g.face, g.glyph, px);
            if (e.page < 0) continue;
            auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.page == e.page; });
            if (it == batches_.end()) {
                batches_.push_back({e.page, 0, {}});
                it = batches_.end() - 1;
            }
            it->version = std::max(it->version, e.version);
            const float inv = 1.0f / GlyphAtlas::PAGE_SIZE;
            // Whole raster pixels from the origin keep glyphs sharp on a pixel-aligned text.
            const float x0 = (std::round(g.x / unitsPerPixel) + e.left) * unitsPerPixel;
            const float y0 = (std::round(g.y / unitsPerPixel) - e.top) * unitsPerPixel;
            const float x1 = x0 + e.width * unitsPerPixel;
            const float y1 = y0 + e.height * unitsPerPixel;
            const float u0 = e.x * inv, v0 = e.y * inv;
            const float u1 = (e.x + e.width) * inv, v1 = (e.y + e.height) * inv;
            // Four corners per glyph, left to right and then top to bottom; the quad count below
            // relies on four.
            it->vertices.push_back({x0, y0, u0, v0, rgb, 1.0f});
            it->vertices.push_back({x1, y0, u1, v0, rgb, 1.0f});
            it->vertices.push_back({x0, y1, u0, v1, rgb, 1.0f});
            it->vertices.push_back({x1, y1, u1, v1, rgb, 1.0f});
        }
        builtPixelSize_ = px;
        builtGeneration_ = generation;
        quadsValid_ = true;
    }
    for (const Batch& b : batches_) {
        const auto& tex = atlas.texture(b.page, b.version);
        if (!tex) continue;
        painter.batchQuads(this, tex.get(), true, b.vertices.data(), static_cast<int>(b.vertices.size() / 4));
    }
}

} // namespace platform
