/*
 * Stores what a row is given and puts off the view work: assigning or refreshing raises a flag,
 * and the next draw calls commitData once, however many assignments came before it.
 */
#include "platform/controls/ListItemRenderer.h"

namespace platform {

void ListItemRenderer::assign(const std::any& data, int index, List* owner) {
    data_ = data;
    index_ = index;
    owner_ = owner;
    dataDirty_ = true;
    invalidate();
}

void ListItemRenderer::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    selectionChanged();
    invalidate();
}

void ListItemRenderer::refresh() {
    dataDirty_ = true;
    invalidate();
}

DisplayObject* ListItemRenderer::hitTest(Point local) {
    if (DisplayObject* hit = Control::hitTest(local)) return hit;
    if (!visible() || !touchable()) return nullptr;
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= actualWidth() && local.y <= actualHeight();
    return inside && hitTestMask(local) ? this : nullptr;
}

void ListItemRenderer::draw() {
    if (dataDirty_) {
        // Cleared before commitData, so a refresh requested from inside it stays flagged for a
        // later draw.
        dataDirty_ = false;
        commitData();
    }
}

} // namespace platform
