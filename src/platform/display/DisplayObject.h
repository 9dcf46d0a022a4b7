#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

class Container;
class FragmentFilter;
class Painter;
class Stage;

// What the layout check (tests/support/LayoutCheck) expects of an object
// among its siblings. Views say so where they build the object, once.
enum class LayoutRole : std::uint8_t {
    // Drawn apart: it must not overlap its siblings (the default).
    Apart,
    // Behind the siblings drawn after it (a plate, a button's skin, a
    // screen's background): they may stand on it, but whatever stands on it
    // must lie inside it.
    Backdrop,
    // Drawn over its siblings by design (a badge on a tile, a glow, a marker).
    Over,
    // Its children make one picture together (a table and its balls, an
    // icon of layers): they are not checked against each other.
    Picture,
};

// The base of everything on the display list: a transform (position, pivot,
// scale, rotation), alpha, visibility, touchability, a name, a blend mode, an
// optional fragment filter and an optional mask. Always held by shared_ptr;
// a container holds its children, a child knows its parent only by pointer.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- transform
    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }
    void setPosition(float x, float y) { x_ = x, y_ = y; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    void setPivotX(float v) { pivotX_ = v; }
    void setPivotY(float v) { pivotY_ = v; }
    void setPivot(float x, float y) { pivotX_ = x, pivotY_ = y; }
    // Puts the pivot at the centre of the object's own bounds.
    void alignPivotToCenter();
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScaleX(float v) { scaleX_ = v; }
    void setScaleY(float v) { scaleY_ = v; }
    void setScale(float v) { scaleX_ = scaleY_ = v; }
    // Radians, clockwise on screen (y points down); kept within -pi..pi.
    float rotation() const { return rotation_; }
    void setRotation(float radians);

    // Width and height of the bounds in the parent's space. Setting them
    // changes the scale (the sign of the scale is kept); quads and images
    // change their own size instead.
    virtual float width();
    virtual float height();
    virtual void setWidth(float w);
    virtual void setHeight(float h);

    // --- appearance
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }
    // The mouse shows a hand while it hovers this object (or a descendant).
    bool useHandCursor() const { return handCursor_; }
    void setUseHandCursor(bool v) { handCursor_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }
    const std::shared_ptr<FragmentFilter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<FragmentFilter> f);
    // Only the parts of this object inside the mask's shape are drawn and
    // touchable. A mask without a parent lives in this object's coordinate
    // space; a mask on the display list keeps its own place. The mask itself
    // is never drawn as content.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    // True while this object is some object's mask.
    bool isMask() const { return maskUsers_ > 0; }

    // --- layout intent (drawing ignores it; the layout check reads it)
    LayoutRole layoutRole() const { return layoutRole_; }
    void setLayoutRole(LayoutRole role) { layoutRole_ = role; }
    // Meant to reach past the screen's edges (a background that covers any
    // screen shape, a picture sliding in).
    bool mayLeaveScreen() const { return mayLeaveScreen_; }
    void setMayLeaveScreen(bool v) { mayLeaveScreen_ = v; }

    // --- hierarchy
    Container* parent() const { return parent_; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* base();
    // The stage this object is connected to, or null.
    Stage* stage();
    void removeFromParent(bool dispose = false);

    // --- geometry
    // The transformation from local space to the parent's space.
    Matrix transformationMatrix() const;
    // From local space to `targetSpace` (null: the root of this object's tree).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The bounds in `targetSpace` (null: the root of the tree). Masks clip
    // them; an object without content gives an empty rectangle at its origin.
    Rectangle getBounds(const DisplayObject* targetSpace);
    // The bounds in the object's own space.
    Rectangle localBounds() { return getBounds(this); }
    // The bounds of the content after transforming it by `toTarget`, clipped
    // by the mask; false when there is no content.
    bool boundsThrough(const Matrix& toTarget, Rectangle& out);
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // The frontmost touchable and visible object under a point given in
    // local space (this object or a descendant), or null. Masks limit it.
    virtual DisplayObject* hitTest(Point local);
    // True when the point lies inside the mask (or there is no mask).
    bool hitTestMask(Point local);

    // --- drawing
    // Draws the object's own content; the painter already holds its transform.
    virtual void render(Painter& painter) { (void)painter; }
    // True when, drawn as a mask shape, the object fills exactly `out` (its
    // own space) and nothing else: the painter then clips what it masks in
    // geometry instead of through the stencil buffer.
    virtual bool solidRect(Rectangle& out) {
        (void)out;
        return false;
    }

    // Removes listeners and releases the filter; containers dispose their children.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    void dispatchEvent(Event& event) override;
    // Raises a non-bubbling event on this object and then on every descendant.
    void broadcastEvent(Event& event);

    // A number that changes whenever the object's own geometry or colours change.
    std::uint64_t revision() const { return revision_; }

protected:
    EventDispatcher* bubbleParent() const override;
    // The bounds of the own content (without mask) through `toTarget`.
    virtual bool contentBounds(const Matrix& toTarget, Rectangle& out) {
        (void)toTarget, (void)out;
        return false;
    }
    // Visible and touchable: may be hit at all.
    bool hittable() const { return visible_ && touchable_; }
    virtual void collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out);
    void touchRevision() { ++revision_; }

private:
    friend class Container;
    friend class TouchProcessor;
    void setParent(Container* p) { parent_ = p; }
    void invokeOwnListeners(Event& e) { invokeListeners(e); }

    float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false, handCursor_ = false;
    std::string name_;
    BlendMode blendMode_ = BlendMode::Auto;
    std::shared_ptr<FragmentFilter> filter_;
    std::shared_ptr<DisplayObject> mask_;
    Container* parent_ = nullptr;
    std::uint64_t revision_ = 0;
    int maskUsers_ = 0;
    LayoutRole layoutRole_ = LayoutRole::Apart;
    bool mayLeaveScreen_ = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace platform
