#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Vertex.h"

namespace platform {

// A rectangle of colour, with an optional colour and alpha per corner
// (0 top left, 1 top right, 2 bottom left, 3 bottom right).
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t rgb = 0xffffff);
    static std::shared_ptr<Quad> create(float width, float height, std::uint32_t rgb = 0xffffff) {
        return std::make_shared<Quad>(width, height, rgb);
    }

    // The whole quad's colour (every corner).
    std::uint32_t color() const { return colors_[0]; }
    void setColor(std::uint32_t rgb);
    std::uint32_t vertexColor(int corner) const { return colors_[corner & 3]; }
    void setVertexColor(int corner, std::uint32_t rgb);
    float vertexAlpha(int corner) const { return alphas_[corner & 3]; }
    void setVertexAlpha(int corner, float alpha);

    // The unscaled size of the geometry.
    float quadWidth() const { return w_; }
    float quadHeight() const { return h_; }
    void setSize(float width, float height);
    // Width and height change the geometry (scale stays), so that the bounds
    // in the parent take the value.
    void setWidth(float w) override;
    void setHeight(float h) override;

    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;
    // Every corner at least half opaque: a mask shape covers the whole
    // rectangle. A subclass that draws anything else answers false.
    bool solidRect(Rectangle& out) override;

    // The geometry as quads of four local vertices (rebuilt when changed).
    const std::vector<LocalVertex>& vertices();

protected:
    bool contentBounds(const Matrix& toTarget, Rectangle& out) override;
    // Fills `out` with the quads of the current geometry.
    virtual void buildVertices(std::vector<LocalVertex>& out);
    void invalidate() {
        dirty_ = true;
        touchRevision();
    }
    // Colour at a point of the geometry, interpolated between the corners.
    void colorAt(float fx, float fy, std::uint32_t& rgb, float& alpha) const;
    bool uniformColor() const;

private:
    float w_, h_;
    std::array<std::uint32_t, 4> colors_;
    std::array<float, 4> alphas_{1, 1, 1, 1};
    std::vector<LocalVertex> verts_;
    bool dirty_ = true;
};

} // namespace platform
