/*
 * Turns an image into local-space quads and hands them to the painter. A nine-slice grid, a
 * texture window or the plain rectangle is first cut into pieces, each given as a position and as
 * fractions of the texture's untrimmed frame. One shared step then trims each piece to the pixels
 * that exist, maps it to base texture coordinates and colours its corners. Setters that alter this
 * mapping must invalidate the built vertices; smoothing need not, as it is read at render time.
 */
#include "platform/display/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"

namespace platform {
namespace {
// More pieces than this (a window scrolled over thousands of repeats) are
// not drawn; no picture needs them.
constexpr std::size_t MAX_PIECES = 16384;

// Splits [start, start + size) at whole numbers: (texture fraction from, to,
// position fraction from, to) for each piece.
struct Span {
    float t0, t1, p0, p1;
};
// A start of 0.75 and size of 1.5 give three pieces with texture parts 0.75 to 1, 0 to 1 and 0 to
// 0.25, placed at 0 to 1/6, 1/6 to 5/6 and 5/6 to 1.
void split(float start, float size, std::vector<Span>& out) {
    out.clear();
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0) || !std::isfinite(start) || !std::isfinite(size)) return;
    const float end = start + size;
    float t = start;
    while (t < end && out.size() < MAX_PIECES) {
        // Rounding down, not toward zero, makes negative starts wrap: -0.25 gives -1, so the piece
        // begins at fraction 0.75.
        const float k = std::floor(t);
        const float segEnd = std::min(end, k + 1);
        if (segEnd - t > 1e-6f) out.push_back({t - k, segEnd - k, (t - start) / size, (segEnd - start) / size});
        // Far from zero a float cannot hold k + 1 (16777216 + 1 rounds back), so t would stop
        // advancing.
        if (segEnd <= t) break;
        t = segEnd;
    }
}
} // namespace

// The Quad base is initialised before the member, so the size is read before the pointer is moved
// away. No texture gives a 0 by 0 quad.
Image::Image(TexturePtr texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), texture_(std::move(texture)) {}

void Image::setTexture(TexturePtr texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    invalidate();
}

void Image::readjustSize() {
    if (texture_) setSize(texture_->width(), texture_->height());
}

void Image::setScale9Grid(std::optional<Rectangle> grid) {
    grid_ = grid;
    invalidate();
}

void Image::setTextureWindow(std::optional<Rectangle> window) {
    window_ = window;
    invalidate();
}

void Image::setTiles(float across, float down) {
    Rectangle w = window_.value_or(Rectangle{0, 0, 1, 1});
    w.width = across;
    w.height = down;
    setTextureWindow(w);
}

void Image::setTextureOffset(float u, float v) {
    Rectangle w = window_.value_or(Rectangle{0, 0, 1, 1});
    w.x = u;
    w.y = v;
    setTextureWindow(w);
}

void Image::addPiece(std::vector<LocalVertex>& out, float x0, float y0, float x1, float y1, float fu0, float fv0,
                     float fu1, float fv1) {
    if (x1 == x0 || y1 == y0) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture_) {
        // Frame fractions to the region: a trimmed texture has no pixels
        // outside its region, so the piece shrinks to the part it covers.
        const float fw = texture_->width(), fh = texture_->height();
        // With a frame 100 wide, trimX 10 and a region 80 wide, the region spans 0.1 to 0.9. A
        // full piece drawn from x 0 to 200 then shrinks to 20 to 180.
        const float rx0 = texture_->trimX() / fw, rx1 = (texture_->trimX() + texture_->regionWidth()) / fw;
        const float ry0 = texture_->trimY() / fh, ry1 = (texture_->trimY() + texture_->regionHeight()) / fh;
        const float cu0 = std::clamp(fu0, rx0, rx1), cu1 = std::clamp(fu1, rx0, rx1);
        const float cv0 = std::clamp(fv0, ry0, ry1), cv1 = std::clamp(fv1, ry0, ry1);
        // Drops pieces lying wholly in the trimmed margin. Past this point fu1 > fu0 and rx1 >
        // rx0, and likewise down, so the divisions below cannot be by zero.
        if (cu1 <= cu0 || cv1 <= cv0) return;
        const float nx0 = x0 + (x1 - x0) * (cu0 - fu0) / (fu1 - fu0), nx1 = x0 + (x1 - x0) * (cu1 - fu0) / (fu1 - fu0);
        const float ny0 = y0 + (y1 - y0) * (cv0 - fv0) / (fv1 - fv0), ny1 = y0 + (y1 - y0) * (cv1 - fv0) / (fv1 - fv0);
        x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
        auto mapU = [&](float f) { return texture_->u0() + (f - rx0) / (rx1 - rx0) * (texture_->u1() - texture_->u0()); };
        auto mapV = [&](float f) { return texture_->v0() + (f - ry0) / (ry1 - ry0) * (texture_->v1() - texture_->v0()); };
        u0 = mapU(cu0), u1 = mapU(cu1), v0 = mapV(cv0), v1 = mapV(cv1);
    }
    const float w = quadWidth(), h = quadHeight();
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t rgb;
        float a;
        // Colour is taken at the corner's place in the whole quad, not in the piece, so
        // neighbouring pieces agree along their shared edge.
        colorAt(w != 0 ? xs[i] / w : 0, h != 0 ? ys[i] / h : 0, rgb, a);
        out.push_back({xs[i], ys[i], us[i], vs[i], rgb, a});
    }
}

void Image::buildGrid(std::vector<LocalVertex>& out) {
    const float fw = texture_->width(), fh = texture_->height();
    const Rectangle g = *grid_;
    const float w = quadWidth(), h = quadHeight();
    // Corner sizes; when the image is smaller than both corners together,
    // they shrink in proportion.
    float left = std::max(0.f, g.x), right = std::max(0.f, fw - g.right());
    float top = std::max(0.f, g.y), bottom = std::max(0.f, fh - g.bottom());
    const float aw = std::fabs(w), ah = std::fabs(h);
    // Corners of 30 and 10 in a width of 20 are halved to 15 and 5. The centre column is then
    // empty and addPiece skips it.
    if (left + right > aw && left + right > 0) {
        const float k = aw / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > ah && top + bottom > 0) {
        const float k = ah / (top + bottom);
        top *= k, bottom *= k;
    }
    const float xs[4] = {0, left, aw - right, aw}, ys[4] = {0, top, ah - bottom, ah};
    // These cuts ignore the shrinking above, so a reduced corner shows its full artwork squeezed,
    // not cropped.
    const float fus[4] = {0, g.x / fw, g.right() / fw, 1}, fvs[4] = {0, g.y / fh, g.bottom() / fh, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            addPiece(out, xs[c], ys[r], xs[c + 1], ys[r + 1], fus[c], fvs[r], fus[c + 1], fvs[r + 1]);
}

void Image::buildWindow(std::vector<LocalVertex>& out) {
    const Rectangle win = *window_;
    std::vector<Span> cols, rows;
    split(win.x, win.width, cols);
    split(win.y, win.height, rows);
    // Each axis is capped on its own, but the product can still be too large: 200 by 200 repeats
    // make 40000 pieces, and nothing is drawn.
    if (cols.size() * rows.size() > MAX_PIECES) return;
    const float w = quadWidth(), h = quadHeight();
    // Each repeat is its own quad with fractions within 0 to 1, so tiling needs no texture wrap
    // mode and never reaches an atlas neighbour.
    for (const Span& r : rows)
        for (const Span& c : cols) addPiece(out, c.p0 * w, r.p0 * h, c.p1 * w, r.p1 * h, c.t0, r.t0, c.t1, r.t1);
}

void Image::buildVertices(std::vector<LocalVertex>& out) {
    // The grid wins over a window when both are set. It divides by the texture size, so without a
    // texture of positive size the other mappings apply.
    if (texture_ && grid_ && texture_->width() > 0 && texture_->height() > 0) return buildGrid(out);
    if (window_) return buildWindow(out);
    addPiece(out, 0, 0, quadWidth(), quadHeight(), 0, 0, 1, 1);
}

void Image::render(Painter& painter) {
    const auto& v = vertices();
    // The base texture is passed, not the sub-texture, so images from one atlas can share a slot
    // in the painter's batch.
    painter.batchQuads(this, texture_ ? texture_->base().get() : nullptr, smoothing_, v.data(),
                       static_cast<int>(v.size() / 4));
}

} // namespace platform
