#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "platform/controls/ListItemRenderer.h"
#include "platform/controls/ScrollContainer.h"

namespace platform {

enum class ListLayout { Vertical, Horizontal, Tiled };

// One group of a grouped list: a header item and the items under it.
struct ListGroup {
    std::any header;
    std::vector<std::any> items;
};

// A scrolling list whose rows are drawn by item renderers. Only the rows in
// view (and one beyond each end) have renderers; a row that leaves the view
// gives its renderer back for the next row that enters. Rows are laid out
// vertically, horizontally or in tiles (rows of fixed-size tiles that
// scroll vertically); sizes are fixed (`setItemSize`) or measured per row
// (`setVariableItemSize`). A grouped list puts a header row before each
// group's items. A tap on a row selects it ("change"); the selection is the
// item's index among all items (headers not counted), and new items clear
// it ("change" when there was one). Without a set width
// (height, for horizontal lists) rows keep their own and the list is as wide
// as the widest row shown so far.
class List : public ScrollContainer {
public:
    using Factory = std::function<ListItemRendererPtr()>;

    explicit List(FrameClock& clock = FrameClock::main());
    static std::shared_ptr<List> create() { return std::make_shared<List>(); }
    std::string kind() const override { return "List"; }

    void setItems(std::vector<std::any> items);
    void setGroups(std::vector<ListGroup> groups);
    std::size_t itemCount() const { return itemCount_; }
    const std::any* itemAt(int itemIndex) const;

    void setItemRendererFactory(Factory f);
    void setHeaderRendererFactory(Factory f);

    void setListLayout(ListLayout layout);
    ListLayout listLayout() const { return layout_; }
    // Row size along the scrolling axis (and tile size across for tiles).
    void setItemSize(float width, float height);
    void setVariableItemSize(bool variable);
    // Space between rows (between tiles down a tiled list).
    void setGap(float gap);
    // Tiles: the space between tiles across (the row gap unless set), and a
    // fixed number of tiles per row (0: as many as fit).
    void setTileGap(float horizontal);
    void setColumnCount(int columns);
    void setPadding(float padding);

    bool isSelectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int itemIndex);
    const std::any* selectedItem() const { return itemAt(selected_); }

    // Every shown row fills its view again (shared state changed).
    void refreshRenderers();
    void scrollToIndex(int itemIndex);

    // The renderers now in use, in row order (tests, benchmarks).
    std::vector<ListItemRendererPtr> activeRenderers() const;
    int renderersCreated() const { return created_; }

protected:
    void draw() override;
    float contentWidth() override;
    float contentHeight() override;
    void scrolled() override;

private:
    struct Row {
        bool header;
        int itemIndex;  // flat index among items; -1 for headers
        const std::any* data;
    };
    void rebuildRows();
    void clearSelectionForNewItems();
    void measure();
    void realize();
    float rowExtent(std::size_t row);
    float tileGapX() const;
    int tileColumns() const;
    ListItemRendererPtr take(bool header);
    void release(std::size_t row);
    static void park(ListItemRenderer& r);
    void onRowTouch(Event& e);

    std::vector<std::any> items_;
    std::vector<ListGroup> groups_;
    bool grouped_ = false;
    std::size_t itemCount_ = 0;
    std::vector<Row> rows_;
    Factory itemFactory_, headerFactory_;
    ListLayout layout_ = ListLayout::Vertical;
    float itemW_ = 0, itemH_ = 0;
    bool variable_ = false;
    float gap_ = 0, padding_ = 0, tileGapX_ = -1;
    int columns_ = 0;
    // Measured extents per row (variable sizes), else the fixed size.
    std::vector<float> extents_;
    std::vector<char> measured_;
    std::vector<float> offsets_;
    float estimate_ = 0, headerExtent_ = -1;
    float total_ = 0;
    float widest_ = 0;  // across the scrolling axis, of every row shown so far
    std::map<std::size_t, ListItemRendererPtr> active_;
    std::vector<ListItemRendererPtr> poolItems_, poolHeaders_;
    int created_ = 0;
    bool selectable_ = true;
    int selected_ = -1;
    bool realizing_ = false;
};

} // namespace platform
