#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that holds and draws children, first child at the back.
class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;
    static std::shared_ptr<Container> create() { return std::make_shared<Container>(); }

    std::size_t numChildren() const { return children_.size(); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    // The child at `index`, or null when out of range.
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // -1 when `child` is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* object) const;  // this or a descendant

    // Adds (or moves) the child to the top. Adding an ancestor of this
    // container, or itself, is refused and logged.
    void addChild(const DisplayObjectPtr& child);
    // Index is clamped to 0..numChildren.
    void addChildAt(const DisplayObjectPtr& child, int index);
    void removeChild(const DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int i, int j);
    // Stable sort of the drawing order.
    void sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less);

    // Two children that overlap by design (a label on its button's skin when
    // both are children here, a close button over the plate's corner); the
    // layout check lets the pair overlap and lets `a` reach out of `b`.
    // Children that leave the container drop out of the list.
    void declareOverlap(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    bool overlapDeclared(const DisplayObject* a, const DisplayObject* b) const;

    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;
    void dispose() override;

protected:
    bool contentBounds(const Matrix& toTarget, Rectangle& out) override;
    void collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) override;

private:
    std::vector<DisplayObjectPtr> children_;
    std::vector<std::pair<std::weak_ptr<DisplayObject>, std::weak_ptr<DisplayObject>>> declaredOverlaps_;
};

} // namespace platform
