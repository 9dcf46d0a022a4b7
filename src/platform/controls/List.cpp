/*
 * Shows a long list with renderers only for the rows near the view. Items or groups are flattened
 * into rows_, measure() gives each row an offset, and realize() picks the rows that meet the view,
 * parks renderers no longer needed in pools and takes others for the new rows. draw() repeats this
 * with the base layout until the content size settles, while scrolling calls realize() directly. A
 * touch that ends on a shown item row selects it. The rows point into items_ and groups_, so
 * replacing either must be followed by rebuildRows().
 */
#include "platform/controls/List.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/display/TouchEvent.h"

namespace platform {

List::List(FrameClock& clock) : ScrollContainer(clock) {}

void List::setItems(std::vector<std::any> items) {
    items_ = std::move(items);
    groups_.clear();
    grouped_ = false;
    rebuildRows();
    clearSelectionForNewItems();
}

void List::setGroups(std::vector<ListGroup> groups) {
    groups_ = std::move(groups);
    items_.clear();
    grouped_ = true;
    rebuildRows();
    clearSelectionForNewItems();
}

void List::clearSelectionForNewItems() {
    // An index into the old items means nothing for the new ones; selecting
    // a row of the new items afterwards always raises "change".
    if (selected_ < 0) return;
    selected_ = -1;
    dispatchEventWith("change");
}

// The pointer leads into the list's own storage and is good only until the items or groups are
// replaced.
const std::any* List::itemAt(int itemIndex) const {
    if (itemIndex < 0) return nullptr;
    for (const Row& r : rows_)
        if (!r.header && r.itemIndex == itemIndex) return r.data;
    return nullptr;
}

// Flattens the data into rows. Headers get index -1 and items are numbered on across groups:
// groups of two items and one item give header, 0, 1, header, 2. The renderers are parked first
// because the old rows_ still tells which pool each one belongs to.
void List::rebuildRows() {
    // Every renderer goes back to its pool: the rows are new.
    for (auto& [row, r] : active_) {
        park(*r);
        (rows_[row].header ? poolHeaders_ : poolItems_).push_back(r);
    }
    active_.clear();
    rows_.clear();
    int flat = 0;
    if (grouped_) {
        for (const ListGroup& g : groups_) {
            rows_.push_back({true, -1, &g.header});
            for (const std::any& it : g.items) rows_.push_back({false, flat++, &it});
        }
    } else {
        for (const std::any& it : items_) rows_.push_back({false, flat++, &it});
    }
    itemCount_ = static_cast<std::size_t>(flat);
    // Both arrays run parallel to rows_ and must be resized with it; a 0 in measured_ means that
    // the extent is not known yet.
    extents_.assign(rows_.size(), 0);
    measured_.assign(rows_.size(), 0);
    invalidate();
}

void List::setItemRendererFactory(Factory f) {
    itemFactory_ = std::move(f);
    for (auto& r : poolItems_) r->removeFromParent();
    poolItems_.clear();
    rebuildRows();
}

void List::setHeaderRendererFactory(Factory f) {
    headerFactory_ = std::move(f);
    for (auto& r : poolHeaders_) r->removeFromParent();
    poolHeaders_.clear();
    rebuildRows();
}

void List::setListLayout(ListLayout layout) {
    layout_ = layout;
    setScrollsHorizontally(layout == ListLayout::Horizontal);
    setScrollsVertically(layout != ListLayout::Horizontal);
    rebuildRows();
}

void List::setItemSize(float width, float height) {
    itemW_ = width;
    itemH_ = height;
    invalidate();
}

void List::setVariableItemSize(bool variable) {
    variable_ = variable;
    measured_.assign(rows_.size(), 0);
    invalidate();
}

void List::setGap(float gap) {
    gap_ = gap;
    invalidate();
}

void List::setTileGap(float horizontal) {
    tileGapX_ = horizontal;
    invalidate();
}

void List::setColumnCount(int columns) {
    // With 0 columns, tileColumns() works the number out from the view width.
    columns_ = columns < 0 ? 0 : columns;
    invalidate();
}

// A negative tile gap stands for "same as the row gap".
float List::tileGapX() const { return tileGapX_ >= 0 ? tileGapX_ : gap_; }

int List::tileColumns() const {
    if (columns_ > 0) return columns_;
    const float w = std::max(1.0f, itemW_), g = tileGapX();
    // One gap is added because n columns have only n - 1 gaps. A view of 320 with padding 10,
    // tiles of 90 and a gap of 10 gives 310 / 100, so 3 columns; a view too narrow for one tile
    // still gets 1.
    return std::max(1, static_cast<int>((viewWidth() - 2 * padding_ + g) / (w + g)));
}

void List::setPadding(float padding) {
    padding_ = padding;
    invalidate();
}

void List::setSelectedIndex(int itemIndex) {
    // Anything out of range becomes -1, which means no selection.
    if (itemIndex < -1 || itemIndex >= static_cast<int>(itemCount_)) itemIndex = -1;
    if (itemIndex == selected_) return;
    // Stored before the renderers and listeners hear of it, so a "change" handler reads the new
    // index.
    selected_ = itemIndex;
    for (auto& [row, r] : active_) r->setSelected(!rows_[row].header && rows_[row].itemIndex == selected_);
    dispatchEventWith("change");
}

void List::refreshRenderers() {
    for (auto& [row, r] : active_) r->refresh();
    // New content may have a new size, so variable rows are measured again.
    if (variable_) measured_.assign(rows_.size(), 0);
    invalidate();
}

std::vector<ListItemRendererPtr> List::activeRenderers() const {
    std::vector<ListItemRendererPtr> out;
    for (const auto& [row, r] : active_) out.push_back(r);
    return out;
}

// The extent along the scroll axis, best knowledge first: the row's own measured size, the shared
// header size, the fixed item size, then the estimate. With none of these a row counts as 40 until
// something better is known.
float List::rowExtent(std::size_t row) {
    const bool vertical = layout_ != ListLayout::Horizontal;
    if (variable_ && measured_[row]) return extents_[row];
    if (rows_[row].header && headerExtent_ >= 0) return headerExtent_;
    const float fixed = vertical ? itemH_ : itemW_;
    if (fixed > 0 && !variable_) return fixed;
    return estimate_ > 0 ? estimate_ : (fixed > 0 ? fixed : 40);
}

void List::measure() {
    const std::size_t n = rows_.size();
    offsets_.assign(n, 0);
    if (layout_ == ListLayout::Tiled) {
        const float h = std::max(1.0f, itemH_);
        const int cols = tileColumns();
        for (std::size_t i = 0; i < n; ++i)
            offsets_[i] = padding_ + static_cast<float>(i / static_cast<std::size_t>(cols)) * (h + gap_);
        const std::size_t tileRows = (n + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols);
        total_ = tileRows ? 2 * padding_ + tileRows * h + (tileRows - 1) * gap_ : 0;
        return;
    }
    float at = padding_;
    for (std::size_t i = 0; i < n; ++i) {
        offsets_[i] = at;
        // The last row adds no gap, so the total ends with the padding alone.
        at += rowExtent(i) + (i + 1 < n ? gap_ : 0);
    }
    total_ = n ? at + padding_ : 0;
}

float List::contentWidth() {
    if (layout_ == ListLayout::Horizontal) return total_;
    // Without a set width the list is as wide as its widest row.
    return hasExplicitWidth() ? viewWidth() : widest_ + 2 * padding_;
}

float List::contentHeight() {
    if (layout_ == ListLayout::Horizontal) return hasExplicitHeight() ? viewHeight() : widest_ + 2 * padding_;
    return total_;
}

// Reuses a parked renderer when there is one. Headers fall back to the item factory, and without a
// factory, or when it returns null, a plain ListItemRenderer is made.
ListItemRendererPtr List::take(bool header) {
    auto& pool = header ? poolHeaders_ : poolItems_;
    if (!pool.empty()) {
        auto r = pool.back();
        pool.pop_back();
        return r;
    }
    const Factory& f = header && headerFactory_ ? headerFactory_ : itemFactory_;
    ListItemRendererPtr r = f ? f() : nullptr;
    if (!r) r = std::make_shared<ListItemRenderer>();
    ++created_;
    // Added only at creation: a pooled renderer keeps its listener, so adding it on reuse would
    // handle a tap twice.
    r->addEventListener(DisplayEvents::TOUCH, [this](Event& e) { onRowTouch(e); });
    return r;
}

void List::park(ListItemRenderer& r) {
    // A renderer out of use stays in the content, hidden: a finger that began
    // on its row and scrolled it away still reaches the list when it lifts.
    r.setVisible(false);
}

void List::release(std::size_t row) {
    auto it = active_.find(row);
    if (it == active_.end()) return;
    park(*it->second);
    (rows_[row].header ? poolHeaders_ : poolItems_).push_back(it->second);
    active_.erase(it);
}

void List::onRowTouch(Event& e) {
    auto* t = TouchEvent::from(e);
    auto* r = dynamic_cast<ListItemRenderer*>(e.currentTarget());
    if (!t || !r || !selectable_ || !isEnabled()) return;
    // Only a lifted finger selects, and the position is checked below because the finger may have
    // left the row by then.
    auto touch = t->getTouch(r, TouchPhase::Ended);
    // A touch that scrolled the list selects nothing.
    if (!touch || isDragging() || r->index() < 0 || r->owner() != this) return;
    const Point p = touch->getLocation(r);
    if (p.x < 0 || p.y < 0 || p.x > r->width() || p.y > r->height()) return;
    // Select after the search: a "change" handler may replace the rows.
    const auto shown = std::find_if(active_.begin(), active_.end(),
                                    [r](const auto& entry) { return entry.second.get() == r; });
    if (shown != active_.end() && !rows_[shown->first].header) setSelectedIndex(r->index());
}

// Brings the renderers in line with the scroll position. Each pass computes offsets, chooses rows,
// swaps renderers and sizes them; if a size differs from what the offsets assumed, another pass
// follows, up to four. The realizing_ flag keeps a scroll notice raised meanwhile from starting a
// nested run.
void List::realize() {
    if (realizing_) return;
    realizing_ = true;
    const bool vertical = layout_ != ListLayout::Horizontal;
    for (int pass = 0; pass < 4; ++pass) {
        measure();
        const float pos = vertical ? verticalScrollPosition() : horizontalScrollPosition();
        const float view = vertical ? viewHeight() : viewWidth();
        // Rows meeting the view, and one more at each end.
        std::set<std::size_t> want;
        // These start values mean "nothing found": with no row in view, `want` stays empty and
        // every active renderer is released.
        std::size_t first = rows_.size(), last = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const float ext = layout_ == ListLayout::Tiled ? itemH_ : rowExtent(i);
            if (offsets_[i] + ext > pos && offsets_[i] < pos + view) {
                first = std::min(first, i);
                last = std::max(last, i);
            }
        }
        if (first <= last && first < rows_.size()) {
            std::size_t step = 1;
            // In a tiled layout the spare at each end is a whole line. With 3 columns and rows 6
            // to 11 in view, rows 3 to 14 are kept.
            if (layout_ == ListLayout::Tiled) step = static_cast<std::size_t>(tileColumns());
            const std::size_t lo = first >= step ? first - step : 0;
            const std::size_t hi = std::min(rows_.size() - 1, last + step);
            for (std::size_t i = lo; i <= hi; ++i) want.insert(i);
        }
        // Collected first because release() erases from active_, which must not happen while
        // looping over it. Releasing before taking also lets rows coming into view reuse these
        // renderers in the same pass.
        std::vector<std::size_t> gone;
        for (const auto& [row, r] : active_)
            if (!want.count(row)) gone.push_back(row);
        for (std::size_t row : gone) release(row);

        bool remeasure = false;
        const float cross = vertical ? viewWidth() - 2 * padding_ : viewHeight() - 2 * padding_;
        for (std::size_t row : want) {
            auto it = active_.find(row);
            ListItemRendererPtr r;
            if (it == active_.end()) {
                r = take(rows_[row].header);
                const int index = rows_[row].header ? -1 : rows_[row].itemIndex;
                r->assign(*rows_[row].data, index, this);
                r->setSelected(index >= 0 && index == selectedIndex());
                r->setVisible(true);
                // A reused renderer is normally still a child of the view port, as parking only
                // hides it.
                if (r->parent() != viewPort().get()) viewPort()->addChild(r);
                active_[row] = r;
            } else {
                r = it->second;
            }
            if (layout_ == ListLayout::Tiled) {
                r->setSize(itemW_, itemH_);
            } else if (vertical) {
                // Without an explicit width the rows keep their own, and widest_ below turns the
                // largest into the content width.
                if (hasExplicitWidth()) r->setWidth(cross);
                if (!variable_ && itemH_ > 0 && !rows_[row].header) r->setHeight(itemH_);
            } else {
                if (hasExplicitHeight()) r->setHeight(cross);
                if (!variable_ && itemW_ > 0 && !rows_[row].header) r->setWidth(itemW_);
            }
            r->validate();
            widest_ = std::max(widest_, vertical ? r->width() : r->height());
            const float ext = vertical ? r->height() : r->width();
            // The first header laid out sets the extent for all headers. The offsets of this pass
            // were computed without it, so they must be redone.
            if (rows_[row].header && headerExtent_ < 0 && !variable_) {
                headerExtent_ = ext;
                remeasure = true;
            }
            if (variable_ && !measured_[row]) {
                measured_[row] = 1;
                // The first row measured becomes the estimate for those not yet seen. With no
                // sizes, gap or padding, row 10 is first placed at 400; once the visible rows
                // prove 60 high, it moves to 600.
                if (estimate_ <= 0) estimate_ = ext;
                if (extents_[row] != ext || ext != rowExtent(row)) remeasure = true;
                extents_[row] = ext;
            }
        }
        if (!remeasure) break;
    }
    // Place the rows.
    const int cols = layout_ == ListLayout::Tiled ? tileColumns() : 1;
    // Placed only after the passes, when offsets_ has settled as far as it will. The column is the
    // remainder: row 7 of 3 columns goes to column 1.
    for (const auto& [row, r] : active_) {
        if (layout_ == ListLayout::Tiled) {
            const int c = static_cast<int>(row % static_cast<std::size_t>(cols));
            r->setPosition(padding_ + c * (itemW_ + tileGapX()), offsets_[row]);
        } else if (vertical) {
            r->setPosition(padding_, offsets_[row]);
        } else {
            r->setPosition(offsets_[row], padding_);
        }
    }
    realizing_ = false;
}

void List::draw() {
    // A list without a set size measures from the rows it shows, and shows
    // rows by its size: settle the two in a few rounds.
    for (int round = 0; round < 4; ++round) {
        // Taken before the round, so the test at its end sees whether the rows changed the content
        // size.
        const float w = contentWidth(), h = contentHeight();
        realize();
        ScrollContainer::draw();
        // The base layout may have changed the view, so the rows are chosen again for it.
        realize();
        if (contentWidth() == w && contentHeight() == h) break;
    }
}

void List::scrolled() {
    // Swaps rows without a full layout; during realize() the running pass already has the work in
    // hand.
    if (!realizing_) realize();
}

void List::scrollToIndex(int itemIndex) {
    // Brings offsets_ up to date first. In variable mode rows not yet measured count with the
    // estimate, so a far target is approximate.
    validate();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].header || rows_[i].itemIndex != itemIndex) continue;
        // Taking off the padding keeps that margin in front of the row, so item 0 without a header
        // scrolls to 0. An unknown index scrolls nowhere.
        if (layout_ == ListLayout::Horizontal)
            setHorizontalScrollPosition(offsets_[i] - padding_);
        else
            setVerticalScrollPosition(offsets_[i] - padding_);
        return;
    }
}

} // namespace platform
