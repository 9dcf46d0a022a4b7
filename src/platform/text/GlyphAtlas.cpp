/*
 * Caches rasterised glyphs in shared coverage pages and turns a page into a texture only when one
 * is asked for. glyph() finds or rasterises a glyph, packs it and stamps its entry with the page's
 * new version; texture() takes that page and version and rebuilds only if its last build is older.
 * When no page has room, everything is dropped and the generation changes, so entries held from
 * before are stale.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/display/Painter.h"
#include "platform/display/TextureBase.h"
#include "platform/text/FontFace.h"

namespace platform {

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::clear() {
    for (Page& p : pages_)
        if (p.texture) retire(p.texture);
    pages_.clear();
    entries_.clear();
    ++generation_;
}

void GlyphAtlas::retire(std::shared_ptr<TextureBase> texture) {
    const std::uint64_t frame = Painter::framesBegun();
    retired_.push_back({frame, std::move(texture)});
    while (retired_.size() > 2 * MAX_PAGES && retired_.front().frame != frame) retired_.pop_front();
}

bool GlyphAtlas::place(Page& p, int w, int h, int& x, int& y) {
    // Shelf packing with one pixel of air around each glyph.
    const int W = w + 1, H = h + 1;
    // A glyph 12 wide takes 13, so at shelfX 500 it would reach 513 of 512 and opens a new shelf
    // below the tallest glyph of this one; 11 wide would still fit.
    if (p.shelfX + W > PAGE_SIZE) {
        p.shelfY += p.shelfH;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (p.shelfY + H > PAGE_SIZE || W > PAGE_SIZE) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += W;
    if (H > p.shelfH) p.shelfH = H;
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::glyph(FontFace* face, std::uint32_t glyphId, int pixelSize) {
    const Key key{face, glyphId, pixelSize};
    // Blank and failed glyphs are cached too, with page -1, so they are not rasterised again until
    // a clear.
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry e;
    GlyphBitmap bm;
    if (face && face->rasterize(glyphId, pixelSize, bm) && bm.width > 0 && bm.height > 0) {
        int x = 0, y = 0, page = -1;
        for (int i = 0; i < static_cast<int>(pages_.size()) && page < 0; ++i)
            if (place(pages_[i], bm.width, bm.height, x, y)) page = i;
        if (page < 0 && static_cast<int>(pages_.size()) < MAX_PAGES) {
            pages_.emplace_back();
            pages_.back().coverage.assign(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE, 0);
            if (place(pages_.back(), bm.width, bm.height, x, y)) page = static_cast<int>(pages_.size()) - 1;
        }
        if (page < 0) {
            // Full: start again. Callers re-ask after a generation change.
            clear();
            pages_.emplace_back();
            pages_.back().coverage.assign(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE, 0);
            if (place(pages_.back(), bm.width, bm.height, x, y)) page = 0;
        }
        if (page >= 0) {
            Page& p = pages_[page];
            for (int r = 0; r < bm.height; ++r)
                for (int c = 0; c < bm.width; ++c)
                    p.coverage[static_cast<std::size_t>(y + r) * PAGE_SIZE + x + c] =
                        bm.coverage[static_cast<std::size_t>(r) * bm.width + c];
            e.page = page;
            e.x = x, e.y = y, e.width = bm.width, e.height = bm.height;
            e.left = bm.left, e.top = bm.top;
            e.version = ++p.version;
        }
    }
    // Added after any clear above, so the entry belongs to the current generation. The reference
    // lasts until the next clear, which a later glyph() call may trigger.
    return entries_.emplace(key, e).first->second;
}

const std::shared_ptr<TextureBase>& GlyphAtlas::texture(int page, std::uint64_t version) {
    static const std::shared_ptr<TextureBase> none;
    if (page < 0 || page >= static_cast<int>(pages_.size())) return none;
    Page& p = pages_[page];
    // A texture built at version 3 serves requests for versions 1 to 3; a request for 4 builds it
    // anew, with all glyphs placed so far.
    if (!p.texture || p.builtVersion < version) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE * 4);
        for (std::size_t i = 0; i < p.coverage.size(); ++i) {
            rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = p.coverage[i];
        }
        if (p.texture) retire(p.texture);
        p.texture = std::make_shared<TextureBase>(PAGE_SIZE, PAGE_SIZE, std::move(rgba));
        p.builtVersion = p.version;
        ++uploads_;
    }
    // Refers into pages_, so a glyph() call that adds a page or clears may invalidate it; copy the
    // pointer to keep it.
    return p.texture;
}

} // namespace platform
