/*
 * Holds a picture's pixels, premultiplied once on construction, or just the size of an off-screen
 * target, and hands its GL state to the renderer on destruction.
 */
#include "platform/display/TextureBase.h"

#include "platform/display/GLRenderer.h"

namespace platform {
namespace {
std::uint64_t g_nextId = 1;
} // namespace

TextureBase::TextureBase(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), id_(g_nextId++), renderTarget_(false), pixels_(std::move(rgba)) {
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A buffer of the wrong length is replaced by transparent pixels, which keeps the loop below
    // in bounds.
    if (pixels_.size() != n * 4) pixels_.assign(n * 4, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* p = &pixels_[i * 4];
        const unsigned a = p[3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 101, where plain division gives
        // 100.
        p[0] = static_cast<std::uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<std::uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<std::uint8_t>((p[2] * a + 127) / 255);
    }
}

TextureBase::TextureBase(int width, int height, bool renderTarget)
    : width_(width), height_(height), id_(g_nextId++), renderTarget_(renderTarget) {}

TextureBase::~TextureBase() { GLRenderer::release(*this); }

bool TextureBase::isPowerOfTwo() const {
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    return pot(width_) && pot(height_);
}

} // namespace platform
