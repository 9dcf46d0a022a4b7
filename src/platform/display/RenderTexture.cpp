/*
 * Draws into a texture by borrowing the current painter: its target is switched to this texture,
 * the work is done, and the earlier target is restored. Both operations return false when there is
 * no painter.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/events/PlatformLog.h"

namespace platform {

// Both sides are clamped to 1 to 4096, so 0 becomes 1 and 5000 becomes 4096. The region repeats
// the clamp so that it matches the texture really made.
RenderTexture::RenderTexture(int width, int height, float scale)
    : Texture(std::make_shared<TextureBase>(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096), true),
              Rectangle{0, 0, static_cast<float>(std::clamp(width, 1, 4096)),
                        static_cast<float>(std::clamp(height, 1, 4096))},
              scale) {}

bool RenderTexture::draw(DisplayObject& object, const Matrix* matrix, float alpha) {
    Painter* p = Painter::current();
    if (!p) {
        logError("render texture: no stage to draw with");
        return false;
    }
    Matrix m = matrix ? *matrix : object.transformationMatrix();
    m.scale(scale(), scale());  // points to the texture's pixels
    // Passing false for the clear keeps what earlier draws left in the texture.
    p->pushTarget(base().get(), false);
    p->drawObjectWith(object, m, alpha);
    p->popTarget();
    return true;
}

bool RenderTexture::clear(std::uint32_t rgb, float alpha) {
    Painter* p = Painter::current();
    if (!p) {
        logError("render texture: no stage to draw with");
        return false;
    }
    // Nothing is drawn between the two calls: switching to the target with the clear flag set does
    // the filling.
    p->pushTarget(base().get(), true, rgb, alpha);
    p->popTarget();
    return true;
}

} // namespace platform
