/*
 * Keeps an ordered list of owned children in step with the parent pointer held by the children.
 * Insertion goes through addChildAt and removal through removeChildAt, which also raise the added
 * and removed events; reordering raises none. List order is drawing order, so render walks it
 * forwards and hitTest backwards. Bounds, hit tests, disposal and broadcasts recurse into the
 * children. A separate list of weak pairs records declared overlaps and owns nothing.
 */
#include "platform/display/Container.h"

#include <algorithm>

#include "platform/display/DisplayEvents.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/events/PlatformLog.h"

namespace platform {

// A child may outlive its container when someone else holds it, so its raw parent pointer is
// cleared here rather than left dangling.
Container::~Container() {
    for (auto& c : children_)
        if (c->parent_ == this) c->setParent(nullptr);
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr Container::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Walks up from the object through its parents, so the cost is the depth and not the size of the
// subtree. Null gives false.
bool Container::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void Container::addChild(const DisplayObjectPtr& child) { addChildAt(child, static_cast<int>(children_.size())); }

void Container::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) return;
    // Without this check the parent chain would become a loop, and walks such as base() would
    // never end.
    if (auto* asContainer = dynamic_cast<Container*>(child.get()); asContainer && asContainer->contains(this)) {
        logError("display: a container cannot be added to itself or to its own descendant");
        return;
    }
    DisplayObjectPtr keep = child;
    // A child that is already here is only moved, so no added or removed events are raised.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return;
    }
    if (child->parent()) child->parent()->removeChild(child.get());
    // Clamped after the removal above, because its listeners may have changed the number of
    // children.
    index = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + index, child);
    // The parent has to be set before ADDED is dispatched, since the event bubbles along that
    // pointer.
    child->setParent(this);
    child->dispatchEventWith(DisplayEvents::ADDED, {}, true);
    // An ADDED listener may have moved the child elsewhere, so its parent is checked again before
    // the stage event goes out.
    if (stage() && child->parent() == this) {
        Event e(DisplayEvents::ADDED_TO_STAGE);
        child->broadcastEvent(e);
    }
}

void Container::removeChild(const DisplayObject* child, bool dispose) {
    const int i = getChildIndex(child);
    if (i >= 0) removeChildAt(i, dispose);
}

DisplayObjectPtr Container::removeChildAt(int index, bool dispose) {
    DisplayObjectPtr child = getChildAt(index);
    if (!child) return nullptr;
    // Both events go out before the child is erased, so listeners still find its parent and its
    // stage.
    child->dispatchEventWith(DisplayEvents::REMOVED, {}, true);
    if (stage()) {
        Event e(DisplayEvents::REMOVED_FROM_STAGE);
        child->broadcastEvent(e);
    }
    // Listeners may have moved things around; remove the child wherever it is now.
    const int now = getChildIndex(child.get());
    // When a listener has already taken the child out, nothing is erased, but the child is still
    // disposed on request and returned.
    if (now >= 0) {
        children_.erase(children_.begin() + now);
        child->setParent(nullptr);
    }
    if (dispose) child->dispose();
    return child;
}

void Container::removeChildren(bool dispose) {
    while (!children_.empty()) removeChildAt(static_cast<int>(children_.size()) - 1, dispose);
}

// The index counts positions after the child has been taken out. With A, B, C, moving A to 2
// leaves B, C and inserts at 2, giving B, C, A; an index of 3 is clamped to the same place.
void Container::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    DisplayObjectPtr c = children_[static_cast<std::size_t>(old)];
    children_.erase(children_.begin() + old);
    index = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + index, c);
}

void Container::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int i = getChildIndex(a), j = getChildIndex(b);
    if (i >= 0 && j >= 0) swapChildrenAt(i, j);
}

void Container::swapChildrenAt(int i, int j) {
    const int n = static_cast<int>(children_.size());
    if (i < 0 || j < 0 || i >= n || j >= n) return;
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
}

void Container::sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less) {
    std::stable_sort(children_.begin(), children_.end(), less);
}

// Unites the children's bounds, each taken through its own transform first and then `toTarget`.
// Children spanning 0..10 and 20..30 give 0..30. Those without content are skipped, so they cannot
// stretch the result, and false means that none had any.
bool Container::contentBounds(const Matrix& toTarget, Rectangle& out) {
    bool any = false;
    for (auto& c : children_) {
        Matrix m = c->transformationMatrix();
        m.concat(toTarget);
        Rectangle r;
        if (!c->boundsThrough(m, r)) continue;
        out = any ? out.united(r) : r;
        any = true;
    }
    return any;
}

// Tries the frontmost child first and returns the deepest hit. The container never returns itself,
// so a point between its children gives null.
DisplayObject* Container::hitTest(Point local) {
    if (!hittable() || !hitTestMask(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!c->visible() || !c->touchable() || c->isMask()) continue;
        // The child's matrix leads from child to container, so its inverse brings the point into
        // the child's space.
        const Point p = c->transformationMatrix().inverted().transformPoint(local);
        if (DisplayObject* hit = c->hitTest(p)) return hit;
    }
    return nullptr;
}

void Container::render(Painter& painter) {
    // Children may not be added or removed while drawing; iterate a stable view.
    for (std::size_t i = 0; i < children_.size(); ++i) painter.drawObject(*children_[i]);
}

void Container::dispose() {
    // Runs over a copy, so a child's dispose may change the list without upsetting the loop.
    // Disposed children stay in the container.
    for (auto& c : std::vector<DisplayObjectPtr>(children_)) c->dispose();
    DisplayObject::dispose();
}

void Container::collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    DisplayObject::collectBroadcastTargets(type, out);
    for (auto& c : children_) c->collectBroadcastTargets(type, out);
}

} // namespace platform

namespace platform {

void Container::declareOverlap(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    if (!a || !b || a == b) return;
    // Pairs with a destroyed member are dropped whenever a new pair is declared, which keeps the
    // list from growing with dead entries.
    std::erase_if(declaredOverlaps_, [](const auto& p) { return p.first.expired() || p.second.expired(); });
    declaredOverlaps_.emplace_back(a, b);
}

bool Container::overlapDeclared(const DisplayObject* a, const DisplayObject* b) const {
    for (const auto& [wa, wb] : declaredOverlaps_) {
        const auto pa = wa.lock(), pb = wb.lock();
        // A pair counts only while both objects are children here; it is kept meanwhile, and
        // counts again if they come back.
        if (!pa || !pb || pa->parent() != this || pb->parent() != this) continue;
        if ((pa.get() == a && pb.get() == b) || (pa.get() == b && pb.get() == a)) return true;
    }
    return false;
}

} // namespace platform
