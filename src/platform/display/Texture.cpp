/*
 * Builds textures, each a pixel region of a shared base plus a scale and a frame in points. File
 * contents pass through the encoded-bytes step and then the raw-pixel step, which checks the size
 * and makes the base; a solid colour joins at that last step. Sub-textures skip decoding and share
 * their parent's base, so cutting one copies no pixels. The factories answer null for input they
 * refuse, so callers must test the result.
 */
#include "platform/display/Texture.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

#include "platform/events/PlatformLog.h"

namespace platform {

// A zero, negative or non-finite scale becomes 1, because sizes in points are divided by it.
Texture::Texture(std::shared_ptr<TextureBase> base, Rectangle regionPixels, float scale)
    : base_(std::move(base)), region_(regionPixels), scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {
    // The frame starts as the whole region at offset 0, so 64x32 pixels at scale 2 give 32x16
    // points.
    frame_ = {0, 0, region_.width / scale_, region_.height / scale_};
    if (base_ && base_->width() > 0 && base_->height() > 0) {
        // Pixel edges become fractions of the base: x 64 and width 64 in a base 256 wide give 0.25
        // and 0.5. An empty base keeps the 0 to 1 defaults, which avoids dividing by zero.
        u0_ = region_.x / static_cast<float>(base_->width());
        v0_ = region_.y / static_cast<float>(base_->height());
        u1_ = region_.right() / static_cast<float>(base_->width());
        v1_ = region_.bottom() / static_cast<float>(base_->height());
    }
}

bool Texture::trimmed() const {
    return frame_.x != 0 || frame_.y != 0 || frame_.width != regionWidth() || frame_.height != regionHeight();
}

// A frame without a positive width and height is ignored and the earlier one stays.
void Texture::setFrame(const Rectangle& framePoints) {
    if (framePoints.width > 0 && framePoints.height > 0) frame_ = framePoints;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, float scale) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logError("texture: invalid size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto base = std::make_shared<TextureBase>(width, height, std::move(rgba));
    return std::make_shared<Texture>(base, Rectangle{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                     scale);
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, std::uint32_t rgb, float alpha) {
    if (width <= 0 || height <= 0) return nullptr;
    // Clamping first keeps the result within a byte; alpha 0.5 gives 127.5, rounded to 128.
    const auto a = static_cast<std::uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, alpha)) * 255));
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = (rgb >> 16) & 255;
        px[i + 1] = (rgb >> 8) & 255;
        px[i + 2] = rgb & 255;
        px[i + 3] = a;
    }
    return fromPixels(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::fromEncoded(const std::uint8_t* data, std::size_t size, float scale,
                                              const std::string& nameForLog) {
    // The upper limit is the largest length that fits the int stb_image takes.
    if (!data || size == 0 || size > 0x7fffffff) {
        logError("texture: no picture data in " + nameForLog);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        logError("texture: cannot decode " + nameForLog + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return fromPixels(w, h, std::move(rgba), scale);
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, float scale) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        logError("texture: cannot open " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return fromEncoded(bytes.data(), bytes.size(), scale, path);
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                              const Rectangle* frame) {
    if (!parent) return nullptr;
    const float s = parent->scale();
    // Region in the parent's points, relative to the parent's own region.
    Rectangle px{parent->region_.x + region.x * s, parent->region_.y + region.y * s, region.width * s,
                 region.height * s};
    // Clipping stops a sub-texture from showing its neighbours: in a parent 100 pixels wide, x 80
    // and width 40 keep 20 pixels.
    px = px.intersection(parent->region_);
    auto t = std::make_shared<Texture>(parent->base_, px, s);
    if (frame) t->setFrame(*frame);
    return t;
}

} // namespace platform
