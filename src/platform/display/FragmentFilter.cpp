/*
 * Holds a shader filter's settings and off-screen textures, and tracks whether its last output can
 * be drawn again. Setters end in invalidate(), which clears valid_; markRendered() sets it again,
 * but only while caching_ is on. hasValidOutput() then tells whether a new run can be skipped.
 */
#include "platform/display/FragmentFilter.h"

#include <cmath>

#include "platform/display/GLRenderer.h"

namespace platform {
namespace {
// Starts at 1, so no filter gets id 0 from the first count.
std::uint64_t g_nextFilterId = 1;
} // namespace

const char* FragmentFilter::defaultVertexSource() {
    return "attribute vec2 aPosition;\n"
           "attribute vec2 aTexCoord;\n"
           "attribute vec4 aColor;\n"
           "uniform mat4 uMVPMatrix;\n"
           "varying vec2 vTexCoord;\n"
           "void main() {\n"
           "  vTexCoord = aTexCoord;\n"
           "  gl_Position = uMVPMatrix * vec4(aPosition, 0.0, 1.0);\n"
           "}\n";
}

FragmentFilter::FragmentFilter(std::string fragmentSource, std::string vertexSource)
    : fragment_(std::move(fragmentSource)),
      vertex_(vertexSource.empty() ? std::string(defaultVertexSource()) : std::move(vertexSource)),
      id_(g_nextFilterId++) {}

FragmentFilter::~FragmentFilter() { GLRenderer::release(*this); }

void FragmentFilter::setUniform(const std::string& name, float x) {
    uniforms_[name] = {1, {x}};
    invalidate();
}
void FragmentFilter::setUniform(const std::string& name, float x, float y) {
    uniforms_[name] = {2, {x, y}};
    invalidate();
}
void FragmentFilter::setUniform(const std::string& name, float x, float y, float z, float w) {
    uniforms_[name] = {4, {x, y, z, w}};
    invalidate();
}
void FragmentFilter::setUniformArray(const std::string& name, const std::vector<std::array<float, 4>>& values) {
    Uniform u{4, {}};
    // Flattens the vec4s: two of them become eight floats, and the renderer divides by components
    // to get the count back.
    for (const auto& v : values) u.values.insert(u.values.end(), v.begin(), v.end());
    uniforms_[name] = std::move(u);
    invalidate();
}

void FragmentFilter::setResolution(float r) {
    // Written as !(r > 0) so that NaN is refused too; a refused value leaves the old resolution
    // and the cache as they were.
    if (!(r > 0) || !std::isfinite(r)) return;
    resolution_ = r;
    invalidate();
}

void FragmentFilter::setPadding(float left, float right, float top, float bottom) {
    // Argument order and field order differ: (1, 2, 3, 4) is stored as x 1, y 3, width 2, height
    // 4.
    padding_ = {left, top, right, bottom};
    invalidate();
}

// With that padding, bounds (10, 10, 100, 50) become (9, 7, 103, 57).
Rectangle FragmentFilter::padded(const Rectangle& b) const {
    return {b.x - padding_.x, b.y - padding_.y, b.width + padding_.x + padding_.width,
            b.height + padding_.y + padding_.height};
}

void FragmentFilter::setInputSampling(bool smoothing, bool repeat) {
    inputSmoothing_ = smoothing;
    inputRepeat_ = repeat;
    invalidate();
}

void FragmentFilter::cache() {
    caching_ = true;
    valid_ = false;
}

void FragmentFilter::clearCache() {
    caching_ = false;
    valid_ = false;
}

bool FragmentFilter::hasValidOutput(int width, int height) const {
    return caching_ && valid_ && output_ && output_->width() == width && output_->height() == height;
}

TextureBase* FragmentFilter::inputTexture(int width, int height) {
    if (!input_ || input_->width() != width || input_->height() != height)
        input_ = std::make_unique<TextureBase>(width, height, true);
    return input_.get();
}

TextureBase* FragmentFilter::outputTexture(int width, int height) {
    if (!output_ || output_->width() != width || output_->height() != height) {
        output_ = std::make_unique<TextureBase>(width, height, true);
        // A new texture holds no filtered image yet, so a resize must also end the cached output.
        valid_ = false;
    }
    return output_.get();
}

void FragmentFilter::dispose() {
    input_.reset();
    output_.reset();
    valid_ = false;
}

} // namespace platform
