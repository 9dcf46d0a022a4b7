#pragma once
#include <memory>
#include <string>

#include "platform/display/Rectangle.h"
#include "platform/display/TextureBase.h"

namespace platform {

// A picture to draw: a region of a `TextureBase` (a whole file, a sub-texture
// of an atlas or an off-screen target). Sizes are in points: pixels divided
// by the scale factor. A trimmed sub-texture keeps the size it had before the
// transparent border was cut away (its frame) and where the kept region sits
// inside it.
class Texture {
public:
    Texture(std::shared_ptr<TextureBase> base, Rectangle regionPixels, float scale);
    virtual ~Texture() = default;

    // A PNG file (or any format stb_image reads); null on failure, logged.
    static std::shared_ptr<Texture> fromFile(const std::string& path, float scale = 1);
    // Encoded picture bytes in memory; null on failure, logged.
    static std::shared_ptr<Texture> fromEncoded(const std::uint8_t* data, std::size_t size, float scale = 1,
                                                const std::string& nameForLog = {});
    // Straight-alpha RGBA pixels, top row first.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               float scale = 1);
    // A texture of one colour (0xRRGGBB with alpha 0..1).
    static std::shared_ptr<Texture> fromColor(int width, int height, std::uint32_t rgb, float alpha = 1);
    // A part of `parent`: `region` in the parent's points; `frame` (in points,
    // optional) is the untrimmed size with x, y giving where the region sits.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                                const Rectangle* frame = nullptr);

    // The size the texture is shown at by default (the frame's, when trimmed).
    float width() const { return frame_.width; }
    float height() const { return frame_.height; }
    // The size of the region with pixels, in points.
    float regionWidth() const { return region_.width / scale_; }
    float regionHeight() const { return region_.height / scale_; }
    float scale() const { return scale_; }
    // Where the region sits inside the frame, in points.
    float trimX() const { return frame_.x; }
    float trimY() const { return frame_.y; }
    bool trimmed() const;

    const std::shared_ptr<TextureBase>& base() const { return base_; }
    // The region in base pixels.
    const Rectangle& regionPixels() const { return region_; }
    // Texture coordinates of the region within the base.
    float u0() const { return u0_; }
    float v0() const { return v0_; }
    float u1() const { return u1_; }
    float v1() const { return v1_; }

    void setFrame(const Rectangle& framePoints);

private:
    std::shared_ptr<TextureBase> base_;
    Rectangle region_;
    float scale_;
    Rectangle frame_;  // x, y: region offset inside the frame; width, height: frame size
    float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace platform
