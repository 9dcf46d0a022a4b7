/*
 * Lays a control out lazily: the setters store a value and mark it invalid, and reading a size,
 * hit testing or rendering runs validate(), which styles the control once and then calls draw() if
 * needed. Sizes are kept unscaled, so the setters divide by the scale and the getters multiply it
 * back.
 */
#include "platform/controls/Control.h"

#include <cmath>

#include "platform/controls/Theme.h"

namespace platform {

void Control::setStyleName(std::string name) {
    styleName_ = std::move(name);
    invalidate();
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    invalidate();
}

void Control::invalidate() {
    invalid_ = true;
    touchRevision();
}

void Control::validate() {
    // draw() may read width() or height(), which lead back here; returning at once stops the
    // recursion.
    if (validating_) return;
    validating_ = true;
    if (!initialized_) {
        initialized_ = true;
        Theme::current().apply(*this);
        initialize();
    }
    if (invalid_ || needsRedraw()) {
        // Cleared before draw(), so an invalidate() made during the layout still counts for the
        // next validate().
        invalid_ = false;
        draw();
    }
    validating_ = false;
}

float Control::width() {
    validate();
    return actualWidth() * std::fabs(scaleX());
}

float Control::height() {
    validate();
    return actualHeight() * std::fabs(scaleY());
}

void Control::setWidth(float w) {
    // A width of 200 at scale 0.5 is stored as 400; a negative result reads as no explicit width.
    const float v = scaleX() != 0 ? w / std::fabs(scaleX()) : w;
    if (v == explicitW_) return;
    explicitW_ = v;
    invalidate();
}

void Control::setHeight(float h) {
    const float v = scaleY() != 0 ? h / std::fabs(scaleY()) : h;
    if (v == explicitH_) return;
    explicitH_ = v;
    invalidate();
}

void Control::setSize(float w, float h) {
    setWidth(w);
    setHeight(h);
}

DisplayObject* Control::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    validate();
    return Container::hitTest(local);
}

void Control::render(Painter& painter) {
    validate();
    Container::render(painter);
}

} // namespace platform
