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
} // namespace

Painter::Painter(RenderBackend& backend) : backend_(backend), wantsOwners_(backend.wantsOwners()) {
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
    quads_ = 0;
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
    if (mask) drawMaskShape(object, *mask, StencilMode::Increment);
    if (object.filter() && maskWriting_ == 0) drawFiltered(object);
    else object.render(*this);
    if (mask) drawMaskShape(object, *mask, StencilMode::Decrement);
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
    DrawState st;
    st.texture = texture;
    st.smoothing = smoothing;
    st.blend = s.blend;
    st.stencil = stencil_;
    st.stencilRef = depth_;
    st.target = target_;
    if (quads_ > 0 && !(st == batch_)) flush();
    batch_ = st;
    const Matrix& m = s.matrix;
    const float alpha = maskWriting_ > 0 ? 1.f : s.alpha;
    const std::size_t n = static_cast<std::size_t>(quads) * 4;
    const std::size_t at = verts_.size();
    verts_.resize(at + n);
    Vertex* out = verts_.data() + at;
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
                  static_cast<std::uint8_t>(a * 255.f + 0.5f)};
    }
    quads_ += quads;
    if (wantsOwners_ && owner && (owners_.empty() || owners_.back() != owner)) owners_.push_back(owner);
}

void Painter::flush() {
    if (quads_ == 0) return;
    backend_.drawQuads(batch_, verts_.data(), quads_, owners_);
    verts_.clear();
    owners_.clear();
    quads_ = 0;
}

void Painter::pushTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) {
    flush();
    targets_.push_back({target_, depth_, stencil_});
    target_ = target;
    depth_ = 0;
    stencil_ = StencilMode::Off;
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
    backend_.setTarget(target_, false, 0, 0);
}

} // namespace platform
