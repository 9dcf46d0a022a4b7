/*
 * Implements the transform, bounds, hit testing, masking and event delivery shared by display
 * objects. Geometry rests on getTransformationMatrix, which chains matrices along the parent
 * pointers, and on boundsThrough, which asks the subclass for contentBounds and clips the result
 * by the mask. Bubbling events follow the parent pointers upwards, while broadcasts collect their
 * listeners downwards first. A mask counts its users, so setMask and the destructor must keep that
 * count balanced.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/display/Container.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Stage.h"

namespace platform {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // The mask may live on elsewhere, and isMask() must turn false once its last user is gone.
    if (mask_) --mask_->maskUsers_;
}

// Wraps the angle into -pi..pi and ignores values that are not finite. For example, 3pi/2 is above
// pi, so 2pi is taken off and -pi/2 is stored.
void DisplayObject::setRotation(float radians) {
    if (!std::isfinite(radians)) return;
    constexpr float pi = std::numbers::pi_v<float>;
    radians = std::fmod(radians, 2 * pi);
    if (radians < -pi) radians += 2 * pi;
    if (radians > pi) radians -= 2 * pi;
    rotation_ = radians;
}

void DisplayObject::setAlpha(float a) {
    // NaN would pass both comparisons below and be stored; infinities are simply clamped.
    if (std::isnan(a)) return;
    alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a);
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> f) {
    // The replaced filter is disposed, but setting the same one again leaves it intact.
    if (filter_ && filter_ != f) filter_->dispose();
    filter_ = std::move(f);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (m.get() == this) return;
    // Releasing before taking also works when the same mask is set again: the count ends
    // unchanged, and `m` keeps the object alive.
    if (mask_) --mask_->maskUsers_;
    mask_ = std::move(m);
    if (mask_) ++mask_->maskUsers_;
}

void DisplayObject::alignPivotToCenter() {
    const Rectangle b = getBounds(this);
    pivotX_ = b.x + b.width / 2;
    pivotY_ = b.y + b.height / 2;
}

// Without a parent the bounds are taken in the root space, which still includes this object's own
// transform.
float DisplayObject::width() { return getBounds(parent_).width; }
float DisplayObject::height() { return getBounds(parent_).height; }

// Derives the scale from the unscaled local width. A local width of 50 with scale -1, set to 100,
// gives a scale of -2. An object with no width is left alone, as no scale could reach the target.
void DisplayObject::setWidth(float w) {
    const float local = getBounds(this).width;
    if (local <= 0 || !std::isfinite(w)) return;
    const float sign = scaleX_ < 0 ? -1.f : 1.f;
    scaleX_ = sign * w / local;
}

void DisplayObject::setHeight(float h) {
    const float local = getBounds(this).height;
    if (local <= 0 || !std::isfinite(h)) return;
    const float sign = scaleY_ < 0 ? -1.f : 1.f;
    scaleY_ = sign * h / local;
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() { return dynamic_cast<Stage*>(base()); }

// The container may hold the last reference, in which case this object is gone when the call
// returns; callers that go on using it must hold their own.
void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) parent_->removeChild(this, dispose);
    else if (dispose) this->dispose();
}

Matrix DisplayObject::transformationMatrix() const {
    return Matrix::fromTransform(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_, rotation_);
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    if (targetSpace == parent_ && parent_) return transformationMatrix();
    // This object to the root, then the root to the target.
    Matrix toRoot;
    // Each concat applies the next matrix after those before it, so the walk starts at this object
    // and ends with the root's own transform.
    for (const DisplayObject* o = this; o; o = o->parent_) toRoot.concat(o->transformationMatrix());
    if (!targetSpace) return toRoot;
    Matrix targetToRoot;
    for (const DisplayObject* o = targetSpace; o; o = o->parent_) targetToRoot.concat(o->transformationMatrix());
    toRoot.concat(targetToRoot.inverted());
    return toRoot;
}

bool DisplayObject::boundsThrough(const Matrix& toTarget, Rectangle& out) {
    if (!contentBounds(toTarget, out)) return false;
    if (mask_) {
        // A mask without a parent sits in this object's space, so its own matrix is enough; one on
        // the display list is reached through the root.
        Matrix m = mask_->parent_ ? mask_->getTransformationMatrix(this) : mask_->transformationMatrix();
        m.concat(toTarget);
        Rectangle mb;
        // A mask without content hides everything, yet the object does have content, so the result
        // is true with an empty rectangle.
        if (!mask_->boundsThrough(m, mb)) {
            out = {out.x, out.y, 0, 0};
            return true;
        }
        out = out.intersection(mb);
    }
    return true;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) {
    const Matrix m = getTransformationMatrix(targetSpace);
    Rectangle r;
    if (boundsThrough(m, r)) return r;
    const Point o = m.transformPoint(0, 0);
    return {o.x, o.y, 0, 0};
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transformPoint(local); }

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

bool DisplayObject::hitTestMask(Point local) {
    if (!mask_) return true;
    const Matrix m = mask_->parent_ ? getTransformationMatrix(mask_.get()) : mask_->transformationMatrix().inverted();
    // The mask is hit whether or not it is visible or touchable itself.
    const bool v = mask_->visible_, t = mask_->touchable_;
    // Container and object hit tests refuse hidden or untouchable objects, so both flags are
    // raised for the test and then restored.
    mask_->visible_ = mask_->touchable_ = true;
    const bool hit = mask_->hitTest(m.transformPoint(local)) != nullptr;
    mask_->visible_ = v;
    mask_->touchable_ = t;
    return hit;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!hittable()) return nullptr;
    Rectangle b;
    // Tests the rectangle of the content in local space, so an object whose contentBounds returns
    // false is never hit.
    if (!contentBounds(Matrix(), b) || !b.contains(local) || !hitTestMask(local)) return nullptr;
    return this;
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeAllEventListeners();
    if (filter_) filter_->dispose();
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

void DisplayObject::dispatchEvent(Event& event) {
    // A listener may drop the last reference to this object (or an ancestor).
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // Holds this object, and for a bubbling event its ancestors too, until dispatch is over. The
    // lock fails for an object not owned by a shared_ptr, which is then left out.
    if (auto self = weak_from_this().lock()) keep.push_back(std::move(self));
    if (event.bubbles())
        for (DisplayObject* p = parent_; p; p = p->parent_)
            if (auto s = p->weak_from_this().lock()) keep.push_back(std::move(s));
    EventDispatcher::dispatchEvent(event);
}

void DisplayObject::collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hasEventListener(type))
        if (auto self = weak_from_this().lock()) out.push_back(std::move(self));
}

void DisplayObject::broadcastEvent(Event& event) {
    // Collected first: listeners may change the tree while it is broadcast.
    std::vector<std::shared_ptr<DisplayObject>> targets;
    collectBroadcastTargets(event.type(), targets);
    // The targets run from parent to children, and their shared pointers keep them alive even if
    // an earlier listener removes them. One event object serves them all, so its target is set
    // anew each time.
    for (auto& t : targets) {
        event.setTarget(t.get());
        t->invokeListeners(event);
    }
}

} // namespace platform
