/*
 * Holds a rectangle as a size plus a colour and alpha per corner, and turns it into local vertices
 * on demand. Setters that change the geometry or colours go through `invalidate`, which marks the
 * cached vertices stale. `vertices` then refills the cache through the virtual `buildVertices`, so
 * a subclass can supply other geometry while `render` stays the same.
 */
#include "platform/display/Quad.h"

#include <cmath>

#include "platform/display/Painter.h"

namespace platform {

// A size that is not finite becomes 0 here, since there is no earlier size to keep; `setSize`
// ignores such a call instead.
Quad::Quad(float width, float height, std::uint32_t rgb)
    : w_(std::isfinite(width) ? width : 0), h_(std::isfinite(height) ? height : 0) {
    colors_.fill(rgb & 0xffffff);
}

void Quad::setColor(std::uint32_t rgb) {
    colors_.fill(rgb & 0xffffff);
    invalidate();
}

void Quad::setVertexColor(int corner, std::uint32_t rgb) {
    colors_[static_cast<std::size_t>(corner & 3)] = rgb & 0xffffff;
    invalidate();
}

void Quad::setVertexAlpha(int corner, float alpha) {
    // NaN fails both comparisons below and would be stored as it is, so it is turned away first.
    if (std::isnan(alpha)) return;
    alphas_[static_cast<std::size_t>(corner & 3)] = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    invalidate();
}

void Quad::setSize(float width, float height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return;
    w_ = width;
    h_ = height;
    invalidate();
}

void Quad::setWidth(float w) {
    // Dividing by the scale's magnitude makes the scaled width come out as `w`: at scale -2, a
    // width of 100 stores 50. At scale 0 no geometry could give that width, so the call does
    // nothing.
    if (scaleX() != 0) setSize(w / std::fabs(scaleX()), h_);
}

void Quad::setHeight(float h) {
    if (scaleY() != 0) setSize(w_, h / std::fabs(scaleY()));
}

bool Quad::contentBounds(const Matrix& toTarget, Rectangle& out) {
    out = toTarget.transformRect({0, 0, w_, h_});
    return true;
}

DisplayObject* Quad::hitTest(Point local) {
    if (!hittable()) return nullptr;
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= w_ && local.y <= h_;
    return inside && hitTestMask(local) ? this : nullptr;
}

bool Quad::solidRect(Rectangle& out) {
    // Mask shapes keep the fragments of at least half alpha.
    for (float a : alphas_)
        if (!(a >= 0.5f)) return false;
    out = {0, 0, w_, h_};
    return true;
}

bool Quad::uniformColor() const {
    for (int i = 1; i < 4; ++i)
        if (colors_[static_cast<std::size_t>(i)] != colors_[0] || alphas_[static_cast<std::size_t>(i)] != alphas_[0])
            return false;
    return true;
}

void Quad::colorAt(float fx, float fy, std::uint32_t& rgb, float& alpha) const {
    if (uniformColor()) {
        rgb = colors_[0];
        alpha = alphas_[0];
        return;
    }
    // Interpolates along the top and bottom edges by `fx`, then between those two by `fy`. With 0
    // in the left corners and 255 in the right ones, `fx` 0.5 gives 127.5, rounded to 128.
    auto channel = [&](int shift) {
        auto c = [&](int i) { return static_cast<float>((colors_[static_cast<std::size_t>(i)] >> shift) & 255); };
        const float top = c(0) + (c(1) - c(0)) * fx, bottom = c(2) + (c(3) - c(2)) * fx;
        return static_cast<std::uint32_t>(std::lround(top + (bottom - top) * fy)) & 255;
    };
    rgb = (channel(16) << 16) | (channel(8) << 8) | channel(0);
    const float at = alphas_[0] + (alphas_[1] - alphas_[0]) * fx, ab = alphas_[2] + (alphas_[3] - alphas_[2]) * fx;
    alpha = at + (ab - at) * fy;
}

void Quad::buildVertices(std::vector<LocalVertex>& out) {
    const float xs[4] = {0, w_, 0, w_}, ys[4] = {0, 0, h_, h_};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Bit 0 of the index means right and bit 1 means bottom, so corner 2 gets 0 and 1: its
        // place as a fraction of the rectangle.
        out.push_back({xs[i], ys[i], static_cast<float>(i & 1), static_cast<float>(i >> 1), colors_[k], alphas_[k]});
    }
}

const std::vector<LocalVertex>& Quad::vertices() {
    if (dirty_) {
        verts_.clear();
        buildVertices(verts_);
        dirty_ = false;
    }
    return verts_;
}

void Quad::render(Painter& painter) {
    const auto& v = vertices();
    painter.batchQuads(this, nullptr, true, v.data(), static_cast<int>(v.size() / 4));
}

} // namespace platform
