#pragma once
#include <memory>
#include <optional>

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform {

// A quad showing a texture, multiplied by its colour (the tint, white by
// default). Three optional ways to map the texture onto the rectangle:
// - a nine-slice grid: corners keep their size, edges stretch one way and
//   the centre both ways;
// - a texture window: the part of the texture shown, in texture widths and
//   heights; a window larger than 1 repeats the picture (tiling) and one
//   that moves scrolls it, wrapping at the edges, for any texture, atlas
//   sub-textures included;
// - neither: the whole texture stretched over the rectangle.
class Image : public Quad {
public:
    explicit Image(TexturePtr texture);
    static std::shared_ptr<Image> create(TexturePtr texture) { return std::make_shared<Image>(std::move(texture)); }

    const TexturePtr& texture() const { return texture_; }
    // Keeps the current size; `readjustSize` takes the texture's.
    void setTexture(TexturePtr texture);
    void readjustSize();

    // Tint: multiplies the texture's colours.
    std::uint32_t tint() const { return color(); }
    void setTint(std::uint32_t rgb) { setColor(rgb); }

    // The stretchable centre of a nine-slice grid, in texture points; none
    // clears it.
    const std::optional<Rectangle>& scale9Grid() const { return grid_; }
    void setScale9Grid(std::optional<Rectangle> grid);

    // The window's top-left corner and size in texture units (0..1 is the
    // whole texture); none shows the texture once.
    const std::optional<Rectangle>& textureWindow() const { return window_; }
    void setTextureWindow(std::optional<Rectangle> window);
    // The picture repeated `across` times across and `down` times down.
    void setTiles(float across, float down);
    // Moves the window's corner, keeping its size.
    void setTextureOffset(float u, float v);

    // Linear filtering (true) or nearest texel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s; }

    void render(Painter& painter) override;
    // The texture's alpha shapes a mask: never a plain rectangle.
    bool solidRect(Rectangle&) override { return false; }

protected:
    void buildVertices(std::vector<LocalVertex>& out) override;

private:
    void addPiece(std::vector<LocalVertex>& out, float x0, float y0, float x1, float y1, float fu0, float fv0,
                  float fu1, float fv1);
    void buildGrid(std::vector<LocalVertex>& out);
    void buildWindow(std::vector<LocalVertex>& out);

    TexturePtr texture_;
    std::optional<Rectangle> grid_;
    std::optional<Rectangle> window_;
    bool smoothing_ = true;
};

} // namespace platform
