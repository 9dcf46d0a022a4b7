#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Container.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/TextureBase.h"

namespace platform {
namespace {
Painter* g_current = nullptr;
// Off-screen textures are never larger than this on a side.
constexpr int MAX_FILTER_SIZE = 2048;

std::uint8_t channel(std::uint32_t rgb, int shift, float a) {
    return static_cast<std::uint8_t>(static_cast<float>((rgb >> shift) & 255) * a + 0.5f);
}

// How a rectangle's four corners, in quad order (0 and 1 along its top, 2 and
// 3 along its bottom), lie on the target: sides along the axes, either as
// drawn or turned a quarter. Rounding of a quarter turn is allowed for: a
// thousandth of a pixel moves no pixel centre across an edge in practice.
enum class OnAxes { No, Straight, Turned };
OnAxes onAxes(const float x[4], const float y[4]) {
    constexpr float TOLERANCE = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= TOLERANCE; };
    if (same(y[0], y[1]) && same(y[2], y[3]) && same(x[0], x[2]) && same(x[1], x[3])) return OnAxes::Straight;
    if (same(x[0], x[1]) && same(x[2], x[3]) && same(y[0], y[2]) && same(y[1], y[3])) return OnAxes::Turned;
    return OnAxes::No;
}
} // namespace

Painter::Painter(RenderBackend& backend)
    : backend_(backend), maxSlots_(std::clamp(backend.textureSlots(), 1, MAX_TEXTURE_SLOTS)),
      wantsOwners_(backend.wantsOwners()) {
    states_.push_back({});
    verts_.reserve(4096);
}

Painter::~Painter() {
    if (g_current == this) g_current = nullptr;
}

Painter* Painter::current() { return g_current; }
void Painter::setCurrent(Painter* p) { g_current = p; }

namespace {
std::uint64_t framesBegun_ = 0;
}

std::uint64_t Painter::framesBegun() { return framesBegun_; }

void Painter::beginFrame(int width, int height, std::uint32_t rgb) {
    ++framesBegun_;
    states_.assign(1, State{});
    targets_.clear();
    target_ = nullptr;
    stencil_ = StencilMode::Off;
    depth_ = 0;
    maskWriting_ = 0;
    clipping_ = false;
    quads_ = 0;
    batch_ = {};
    held_ = {};
    verts_.clear();
    owners_.clear();
    inFrame_ = true;
    backend_.beginFrame(width, height, rgb);
}

void Painter::endFrame() {
    flush();
    backend_.endFrame();
    inFrame_ = false;
}

void Painter::push(const Matrix& m, float alpha, BlendMode blend) {
    const State& s = states_.back();
    State n;
    n.matrix = m;
    n.matrix.concat(s.matrix);
    n.alpha = s.alpha * alpha;
    n.blend = blend == BlendMode::Auto ? s.blend : blend;
    states_.push_back(n);
}

void Painter::drawObject(DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0 || object.scaleX() == 0 || object.scaleY() == 0) return;
    // A mask on the display list only shapes what it masks.
    if (object.isMask() && maskWriting_ == 0) return;
    push(object.transformationMatrix(), object.alpha(), object.blendMode());
    drawEffects(object);
    pop();
}

void Painter::drawObjectWith(DisplayObject& object, const Matrix& matrix, float alpha) {
    const BlendMode b = object.blendMode();
    states_.push_back({matrix, alpha, b == BlendMode::Auto ? BlendMode::Normal : b});
    drawEffects(object);
    pop();
}

void Painter::drawEffects(DisplayObject& object) {
    DisplayObject* mask = maskWriting_ == 0 ? object.mask().get() : nullptr;
    const bool wasClipping = clipping_;
    const Clip wasClip = clip_;
    Clip rect{};
    if (mask && rectangleClip(object, *mask, rect)) {
        if (clipping_)
            rect = {std::max(rect.x0, clip_.x0), std::max(rect.y0, clip_.y0), std::min(rect.x1, clip_.x1),
                    std::min(rect.y1, clip_.y1)};
        clip_ = rect;
        clipping_ = true;
        mask = nullptr;
    }
    if (mask) drawMaskShape(object, *mask, StencilMode::Increment);
    if (object.filter() && maskWriting_ == 0) drawFiltered(object);
    else object.render(*this);
    if (mask) drawMaskShape(object, *mask, StencilMode::Decrement);
    clipping_ = wasClipping;
    clip_ = wasClip;
}

bool Painter::rectangleClip(DisplayObject& object, DisplayObject& mask, Clip& out) {
    Rectangle r;
    if (!mask.solidRect(r)) return false;
    Matrix m = mask.parent() ? mask.getTransformationMatrix(&object) : mask.transformationMatrix();
    m.concat(states_.back().matrix);
    const float lx[4] = {r.x, r.right(), r.x, r.right()}, ly[4] = {r.y, r.y, r.bottom(), r.bottom()};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = m.a * lx[i] + m.c * ly[i] + m.tx;
        py[i] = m.b * lx[i] + m.d * ly[i] + m.ty;
        if (!std::isfinite(px[i]) || !std::isfinite(py[i])) return false;
    }
    if (onAxes(px, py) == OnAxes::No) return false;
    out = {*std::min_element(px, px + 4), *std::min_element(py, py + 4), *std::max_element(px, px + 4),
           *std::max_element(py, py + 4)};
    return true;
}

void Painter::drawMaskShape(DisplayObject& object, DisplayObject& mask, StencilMode mode) {
    flush();
    // The shape raises (or lowers) the stencil wherever the current level holds.
    stencil_ = mode;
    ++maskWriting_;
    const Matrix rel = mask.parent() ? mask.getTransformationMatrix(&object) : mask.transformationMatrix();
    push(rel, 1, BlendMode::Normal);
    mask.render(*this);
    pop();
    flush();
    --maskWriting_;
    depth_ += mode == StencilMode::Increment ? 1 : -1;
    stencil_ = depth_ > 0 ? StencilMode::Test : StencilMode::Off;
}

void Painter::drawFiltered(DisplayObject& object) {
    FragmentFilter& filter = *object.filter();
    const Rectangle lb = filter.padded(object.localBounds());
    if (lb.isEmpty()) return;
    const Matrix& m = states_.back().matrix;
    const float res = filter.resolution();
    const float sx = std::hypot(m.a, m.b) * res, sy = std::hypot(m.c, m.d) * res;
    const float fw = std::ceil(lb.width * sx - 1e-3f), fh = std::ceil(lb.height * sy - 1e-3f);
    if (!std::isfinite(fw) || !std::isfinite(fh)) return;
    const int tw = static_cast<int>(std::clamp(fw, 1.f, static_cast<float>(MAX_FILTER_SIZE)));
    const int th = static_cast<int>(std::clamp(fh, 1.f, static_cast<float>(MAX_FILTER_SIZE)));

    TextureBase* output = nullptr;
    if (filter.hasValidOutput(tw, th)) {
        output = filter.outputTexture(tw, th);
    } else {
        // A new size replaces the filter's textures: nothing waiting may still name them.
        flush();
        TextureBase* input = filter.inputTexture(tw, th);
        output = filter.outputTexture(tw, th);
        pushTarget(input, true, 0, 0);
        Matrix toTexture(1, 0, 0, 1, -lb.x, -lb.y);
        toTexture.scale(static_cast<float>(tw) / lb.width, static_cast<float>(th) / lb.height);
        states_.push_back({toTexture, 1, BlendMode::Normal});
        object.render(*this);
        states_.pop_back();
        popTarget();
        filter.prepare();
        backend_.runFilter({&filter, input, output});
        // The filter pass changed the GL target; restore the current one.
        backend_.setTarget(target_, false, 0, 0);
        filter.markRendered();
    }
    const LocalVertex quad[4] = {
        {lb.x, lb.y, 0, 0, 0xffffff, 1},
        {lb.right(), lb.y, 1, 0, 0xffffff, 1},
        {lb.x, lb.bottom(), 0, 1, 0xffffff, 1},
        {lb.right(), lb.bottom(), 1, 1, 0xffffff, 1},
    };
    batchQuads(&object, output, true, quad, 1);
}

void Painter::batchQuads(const DisplayObject* owner, TextureBase* texture, bool smoothing,
                         const LocalVertex* vertices, int quads) {
    if (quads <= 0) return;
    const State& s = states_.back();
    if (s.alpha <= 0 && maskWriting_ == 0) return;
    if (!texture) smoothing = true;  // plain colour samples one white texel either way
    DrawState key;
    key.blend = s.blend;
    key.stencil = stencil_;
    key.stencilRef = depth_;
    key.target = target_;
    if (quads_ > 0 && !batch_.sharesPipeline(key)) flush();
    int slot = -1;
    if (quads_ > 0)
        for (int i = 0; i < batch_.slotCount; ++i)
            if (batch_.slots[static_cast<std::size_t>(i)].texture == texture) {
                slot = i;
                break;
            }
    if (slot >= 0 && batch_.slots[static_cast<std::size_t>(slot)].smoothing != smoothing) {
        flush();
        slot = -1;
    } else if (slot < 0 && quads_ > 0 && batch_.slotCount >= maxSlots_) {
        flush();
    }
    if (quads_ == 0) {
        batch_ = key;
        held_ = {};
    }
    if (slot < 0) {
        slot = batch_.slotCount++;
        batch_.slots[static_cast<std::size_t>(slot)] = {texture, smoothing};
        // Held so that a texture dropped while the batch waits is still there to draw.
        if (texture) held_[static_cast<std::size_t>(slot)] = texture->weak_from_this().lock();
    }
    const Matrix& m = s.matrix;
    const float alpha = maskWriting_ > 0 ? 1.f : s.alpha;
    const std::size_t n = static_cast<std::size_t>(quads) * 4;
    const std::size_t at = verts_.size();
    verts_.resize(at + n);
    Vertex* out = verts_.data() + at;
    const auto slotByte = static_cast<std::uint8_t>(slot);
    for (std::size_t i = 0; i < n; ++i) {
        const LocalVertex& v = vertices[i];
        const float a = v.alpha * alpha;
        out[i] = {m.a * v.x + m.c * v.y + m.tx,
                  m.b * v.x + m.d * v.y + m.ty,
                  v.u,
                  v.v,
                  channel(v.rgb, 16, a),
                  channel(v.rgb, 8, a),
                  channel(v.rgb, 0, a),
                  static_cast<std::uint8_t>(a * 255.f + 0.5f),
                  slotByte};
    }
    if (clipping_) quads = clipQuads(at, quads);
    if (quads == 0) return;
    quads_ += quads;
    if (wantsOwners_ && owner && (owners_.empty() || owners_.back() != owner)) owners_.push_back(owner);
}

namespace {
// A point of a clipped triangle between `a` and `b`; colours are rounded to
// bytes, so equal corners give the same bytes.
Vertex between(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto byte = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(p) + (static_cast<float>(q) - p) * t));
    };
    Vertex v = a;
    v.x = mix(a.x, b.x), v.y = mix(a.y, b.y), v.u = mix(a.u, b.u), v.v = mix(a.v, b.v);
    v.r = byte(a.r, b.r), v.g = byte(a.g, b.g), v.b = byte(a.b, b.b), v.a = byte(a.a, b.a);
    return v;
}

// Cuts a convex polygon (at most 9 points) by one side of the clip: keeps
// where `side(v) >= 0`, the side being linear along x or y.
int cutPolygon(const Vertex* in, int n, Vertex* out, bool alongX, float edge, bool keepAbove) {
    auto dist = [&](const Vertex& v) {
        const float d = (alongX ? v.x : v.y) - edge;
        return keepAbove ? d : -d;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& p = in[(i + n - 1) % n];
        const Vertex& c = in[i];
        const float dp = dist(p), dc = dist(c);
        const bool pIn = dp >= 0, cIn = dc >= 0;
        if (pIn != cIn) {
            Vertex v = between(p, c, dp / (dp - dc));
            (alongX ? v.x : v.y) = edge;  // exactly on the side
            out[m++] = v;
        }
        if (cIn) out[m++] = c;
    }
    return m;
}
// Cuts a quad that is a rectangle on the target, its texture coordinates and
// colours varying along its sides, to the clip: one quad (or none) where two
// cut triangles would take several. -1 when the quad is not such a rectangle.
int cutRectangle(const Vertex* v, float cx0, float cy0, float cx1, float cy1, Vertex* out) {
    const float xs[4] = {v[0].x, v[1].x, v[2].x, v[3].x}, ys[4] = {v[0].y, v[1].y, v[2].y, v[3].y};
    const OnAxes lie = onAxes(xs, ys);
    if (lie == OnAxes::No) return -1;
    const bool straight = lie == OnAxes::Straight;
    // Across both triangles alike only when each value changes along one side.
    auto alongSides = [&](auto get) {
        return (get(v[0]) == get(v[2]) && get(v[1]) == get(v[3])) || (get(v[0]) == get(v[1]) && get(v[2]) == get(v[3]));
    };
    if (!alongSides([](const Vertex& p) { return p.u; }) || !alongSides([](const Vertex& p) { return p.v; }) ||
        !alongSides([](const Vertex& p) { return p.r; }) || !alongSides([](const Vertex& p) { return p.g; }) ||
        !alongSides([](const Vertex& p) { return p.b; }) || !alongSides([](const Vertex& p) { return p.a; }))
        return -1;
    // The part of each side inside the clip, as fractions from corner 0.
    auto span = [](float from, float to, float lo, float hi, float& a, float& b) {
        const float d = to - from;
        if (d == 0) return false;  // no area
        float p = (lo - from) / d, q = (hi - from) / d;
        if (p > q) std::swap(p, q);
        a = std::max(0.f, p), b = std::min(1.f, q);
        return a < b;
    };
    float s0, s1, t0, t1;
    const bool any = straight ? span(v[0].x, v[1].x, cx0, cx1, s0, s1) && span(v[0].y, v[2].y, cy0, cy1, t0, t1)
                              : span(v[0].y, v[1].y, cy0, cy1, s0, s1) && span(v[0].x, v[2].x, cx0, cx1, t0, t1);
    if (!any) return 0;
    auto at = [&](float s, float t) { return between(between(v[0], v[1], s), between(v[2], v[3], s), t); };
    out[0] = at(s0, t0), out[1] = at(s1, t0), out[2] = at(s0, t1), out[3] = at(s1, t1);
    // Sides that were cut lie exactly on the clip.
    for (int i = 0; i < 4; ++i) {
        out[i].x = std::clamp(out[i].x, cx0, cx1);
        out[i].y = std::clamp(out[i].y, cy0, cy1);
    }
    return 1;
}
} // namespace

int Painter::clipQuads(std::size_t first, int quads) {
    const Clip c = clip_;
    clipped_.clear();
    bool changed = false;
    auto triangle = [&](const Vertex& a, const Vertex& b, const Vertex& d) {
        Vertex p[9] = {a, b, d}, q[9];
        int n = 3;
        n = cutPolygon(p, n, q, true, c.x0, true);
        n = cutPolygon(q, n, p, true, c.x1, false);
        n = cutPolygon(p, n, q, false, c.y0, true);
        n = cutPolygon(q, n, p, false, c.y1, false);
        // A fan from p[0], two triangles per quad (the renderers draw a quad
        // as corners 0 1 2 and 1 3 2); an odd one out repeats a corner.
        for (int k = 1; k + 1 < n; k += 2) {
            const Vertex& last = k + 2 < n ? p[k + 2] : p[k + 1];
            clipped_.insert(clipped_.end(), {p[k], p[k + 1], p[0], last});
        }
    };
    for (int i = 0; i < quads; ++i) {
        const Vertex* v = verts_.data() + first + static_cast<std::size_t>(i) * 4;
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
            y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
        }
        if (x0 >= c.x0 && x1 <= c.x1 && y0 >= c.y0 && y1 <= c.y1) {
            clipped_.insert(clipped_.end(), v, v + 4);
            continue;
        }
        changed = true;
        if (!(x1 > c.x0 && x0 < c.x1 && y1 > c.y0 && y0 < c.y1)) continue;  // outside (or not a number)
        Vertex cut[4];
        const int n = cutRectangle(v, c.x0, c.y0, c.x1, c.y1, cut);
        if (n >= 0) {
            if (n) clipped_.insert(clipped_.end(), cut, cut + 4);
            continue;
        }
        triangle(v[0], v[1], v[2]);
        triangle(v[1], v[3], v[2]);
    }
    if (!changed) return quads;
    verts_.resize(first);
    verts_.insert(verts_.end(), clipped_.begin(), clipped_.end());
    return static_cast<int>(clipped_.size() / 4);
}

void Painter::flush() {
    if (quads_ == 0) return;
    backend_.drawQuads(batch_, verts_.data(), quads_, owners_);
    verts_.clear();
    owners_.clear();
    quads_ = 0;
    batch_.slotCount = 0;
    batch_.slots = {};
    held_ = {};
}

void Painter::pushTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) {
    flush();
    targets_.push_back({target_, depth_, stencil_, clipping_, clip_});
    target_ = target;
    depth_ = 0;
    stencil_ = StencilMode::Off;
    clipping_ = false;  // the clip is in the outer target's pixels
    backend_.setTarget(target, clear, rgb, alpha);
}

void Painter::popTarget() {
    flush();
    if (targets_.empty()) return;
    const TargetFrame f = targets_.back();
    targets_.pop_back();
    target_ = f.target;
    depth_ = f.depth;
    stencil_ = f.stencil;
    clipping_ = f.clipping;
    clip_ = f.clip;
    backend_.setTarget(target_, false, 0, 0);
}

} // namespace platform
