#pragma once
#include <memory>

#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

namespace platform {

class DisplayObject;

// A texture that display objects are drawn into, through the live stage's
// renderer; it can then be shown by images like any other texture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, float scale = 1);
    static std::shared_ptr<RenderTexture> create(int width, int height, float scale = 1) {
        return std::make_shared<RenderTexture>(width, height, scale);
    }

    // Draws `object` with `matrix` (default: its own transform) and alpha
    // over what is already there. Without a live stage it logs and draws nothing.
    bool draw(DisplayObject& object, const Matrix* matrix = nullptr, float alpha = 1);
    // Fills the texture with one colour.
    bool clear(std::uint32_t rgb = 0, float alpha = 0);
};

} // namespace platform
