#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The pixels behind one or more textures: a picture uploaded to GL, or an
// off-screen target. Pixels decoded without a live GL context are kept until
// the GL renderer first binds the texture; headless, they are simply kept.
// Colours are stored premultiplied by alpha.
// Shared ownership lets a renderer that draws a frame late keep its textures alive.
class TextureBase : public std::enable_shared_from_this<TextureBase> {
public:
    // `rgba` holds width*height straight-alpha RGBA pixels, top row first.
    TextureBase(int width, int height, std::vector<std::uint8_t> rgba);
    // An off-screen target of the given size, initially transparent.
    TextureBase(int width, int height, bool renderTarget);
    ~TextureBase();
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // A number unique to this base for the life of the process (never 0).
    std::uint64_t id() const { return id_; }
    bool isRenderTarget() const { return renderTarget_; }
    bool isPowerOfTwo() const;

    // Premultiplied pixels not yet uploaded (empty once uploaded).
    const std::vector<std::uint8_t>& pendingPixels() const { return pixels_; }

    // GL state, managed by the GL renderer.
    struct GL {
        unsigned texture = 0;
        unsigned framebuffer = 0;
        unsigned stencil = 0;
        std::uint64_t context = 0;  // the GL context generation the names belong to
        int minFilter = 0, wrap = 0;
    };
    GL& gl() { return gl_; }
    void releasePixels() { std::vector<std::uint8_t>().swap(pixels_); }

private:
    int width_, height_;
    std::uint64_t id_;
    bool renderTarget_;
    std::vector<std::uint8_t> pixels_;
    GL gl_;
};

} // namespace platform
