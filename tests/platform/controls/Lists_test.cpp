#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/controls/Label.h"
#include "platform/controls/List.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

struct Row {
    std::string title;
    bool badge = false;
    float height = 50;
};

// Shows the title and, only for flagged rows, a badge: a recycled renderer
// must drop the badge of its previous row.
class RowRenderer : public ListItemRenderer {
public:
    RowRenderer() {
        label = Label::create();
        badge = Quad::create(10, 10, 0xff0000);
        addChild(label);
        addChild(badge);
    }
    std::shared_ptr<Label> label;
    std::shared_ptr<Quad> badge;
    int commits = 0;

protected:
    void commitData() override {
        ++commits;
        const Row* r = std::any_cast<Row>(&data());
        label->setText(r ? r->title : "");
        badge->setVisible(r && r->badge);
        setHeight(r ? r->height : 0);
    }
};

std::vector<std::any> rows(int n, bool variable = false) {
    std::vector<std::any> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(Row{"item " + std::to_string(i), i % 3 == 0, variable ? 30.0f + (i % 4) * 10 : 50.0f});
    return out;
}

std::shared_ptr<List> makeList(FrameClock& clock, std::vector<std::any> items, float w = 300, float h = 200) {
    auto list = std::make_shared<List>(clock);
    list->setSize(w, h);
    list->setItemRendererFactory([] { return std::make_shared<RowRenderer>(); });
    list->setItems(std::move(items));
    return list;
}

void expectRenderersShowTheirRows(List& list) {
    for (const auto& r : list.activeRenderers()) {
        auto* rr = dynamic_cast<RowRenderer*>(r.get());
        ASSERT_NE(rr, nullptr);
        const Row* data = std::any_cast<Row>(list.itemAt(rr->index()));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(rr->label->text(), data->title);
        EXPECT_EQ(rr->badge->visible(), data->badge) << data->title;
    }
}

} // namespace

TEST(List, RecyclesRenderersAndShowsOnlyTheNewRow) {
    FrameClock clock;
    auto list = makeList(clock, rows(100));
    list->setItemSize(0, 50);
    list->validate();
    // 200 high at 50 a row: four rows in view and one beyond.
    EXPECT_EQ(list->activeRenderers().size(), 5u);
    EXPECT_FLOAT_EQ(list->maxVerticalScrollPosition(), 100 * 50 - 200);
    expectRenderersShowTheirRows(*list);
    for (float y : {1000.0f, 1025.0f, 3000.0f, 4800.0f, 0.0f}) {
        list->setVerticalScrollPosition(y);
        expectRenderersShowTheirRows(*list);
        for (const auto& r : list->activeRenderers()) {
            const float top = r->y() - y;
            EXPECT_GT(top + r->height(), -50.1f);
            EXPECT_LT(top, 250.1f);
        }
    }
    // Never more renderers than fit in view plus the spare ones.
    EXPECT_LE(list->renderersCreated(), 7);
}

TEST(List, VariableRowHeightsStackWithoutGaps) {
    FrameClock clock;
    auto list = makeList(clock, rows(40, true), 300, 400);
    list->setVariableItemSize(true);
    list->setGap(4);
    list->validate();
    float sum = 0;
    for (int i = 0; i < 40; ++i) sum += 30.0f + (i % 4) * 10;
    // Rows seen so far are measured; scrolling through measures them all.
    for (float y = 0; y <= list->maxVerticalScrollPosition(); y += 150) list->setVerticalScrollPosition(y);
    list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    EXPECT_FLOAT_EQ(list->maxVerticalScrollPosition(), sum + 39 * 4 - 400);
    auto active = list->activeRenderers();
    for (std::size_t i = 1; i < active.size(); ++i)
        EXPECT_FLOAT_EQ(active[i]->y(), active[i - 1]->y() + active[i - 1]->height() + 4);
    expectRenderersShowTheirRows(*list);
}

TEST(List, HorizontalAndTiledLayouts) {
    FrameClock clock;
    auto h = makeList(clock, rows(20), 400, 100);
    h->setListLayout(ListLayout::Horizontal);
    h->setItemSize(80, 0);
    h->setGap(10);
    h->validate();
    EXPECT_FLOAT_EQ(h->maxHorizontalScrollPosition(), 20 * 80 + 19 * 10 - 400);
    EXPECT_FLOAT_EQ(h->maxVerticalScrollPosition(), 0);
    auto a = h->activeRenderers();
    ASSERT_GE(a.size(), 2u);
    EXPECT_FLOAT_EQ(a[1]->x() - a[0]->x(), 90);
    EXPECT_FLOAT_EQ(a[0]->y(), a[1]->y());

    auto t = makeList(clock, rows(25), 330, 200);
    t->setListLayout(ListLayout::Tiled);
    t->setItemSize(100, 60);
    t->setGap(10);
    t->validate();
    // Three tiles across (3*100 + 2*10 = 320 <= 330), nine rows of tiles.
    EXPECT_FLOAT_EQ(t->maxVerticalScrollPosition(), 9 * 60 + 8 * 10 - 200);
    std::set<float> xs;
    for (const auto& r : t->activeRenderers()) xs.insert(r->x());
    EXPECT_EQ(xs, (std::set<float>{0, 110, 220}));
    t->setVerticalScrollPosition(t->maxVerticalScrollPosition());
    expectRenderersShowTheirRows(*t);

    // Four to a row, 5 apart across and 15 down, whatever the width.
    t->setColumnCount(4);
    t->setTileGap(5);
    t->setGap(15);
    t->setVerticalScrollPosition(0);
    t->validate();
    xs.clear();
    for (const auto& r : t->activeRenderers()) xs.insert(r->x());
    EXPECT_EQ(xs, (std::set<float>{0, 105, 210, 315}));
    EXPECT_FLOAT_EQ(t->maxVerticalScrollPosition(), 7 * 60 + 6 * 15 - 200);
}

TEST(List, GroupedListHeadersAndSelection) {
    FrameClock clock;
    auto list = std::make_shared<List>(clock);
    list->setSize(300, 1000);
    list->setItemRendererFactory([] { return std::make_shared<RowRenderer>(); });
    list->setHeaderRendererFactory([] { return std::make_shared<RowRenderer>(); });
    std::vector<ListGroup> groups;
    groups.push_back({Row{"Online", false, 30}, {Row{"a"}, Row{"b"}}});
    groups.push_back({Row{"Offline", false, 30}, {Row{"c"}}});
    list->setGroups(groups);
    list->setItemSize(0, 50);
    list->validate();
    EXPECT_EQ(list->itemCount(), 3u);
    auto active = list->activeRenderers();
    ASSERT_EQ(active.size(), 5u);
    // Header, a, b, header, c: headers keep their own height.
    EXPECT_EQ(active[0]->index(), -1);
    EXPECT_FLOAT_EQ(active[1]->y(), 30);
    EXPECT_EQ(active[3]->index(), -1);
    EXPECT_FLOAT_EQ(active[4]->y(), 30 + 50 + 50 + 30);
    EXPECT_EQ(std::any_cast<Row>(*list->itemAt(2)).title, "c");

    auto stage = Stage::create(400, 1200);
    stage->addChild(list);
    int changes = 0;
    list->addEventListener("change", [&](Event&) { ++changes; });
    // A tap on "b" selects item 1; a tap on a header selects nothing.
    stage->injectTouch(TouchPhase::Began, 1, 100, 30 + 50 + 25);
    stage->injectTouch(TouchPhase::Ended, 1, 100, 30 + 50 + 25);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(active[2]->isSelected());
    stage->injectTouch(TouchPhase::Began, 1, 100, 10);
    stage->injectTouch(TouchPhase::Ended, 1, 100, 10);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Shared state changed: every shown row fills its view again.
    const int before = static_cast<RowRenderer&>(*active[1]).commits;
    list->refreshRenderers();
    list->validate();
    EXPECT_EQ(static_cast<RowRenderer&>(*active[1]).commits, before + 1);
    // New items clear the selection, so selecting the same index among them
    // is a change again.
    list->setItems(rows(3));
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 2);
    list->setSelectedIndex(1);
    EXPECT_EQ(changes, 3);
    list->validate();
    int shownSelected = 0;
    for (const auto& r : list->activeRenderers()) shownSelected += r->isSelected() && r->index() == 1;
    EXPECT_EQ(shownSelected, 1);
}

TEST(List, WithoutASetSizeItTakesItsRowsUpToAMaximumHeight) {
    FrameClock clock;
    auto list = std::make_shared<List>(clock);
    list->setItemRendererFactory([] {
        auto r = std::make_shared<RowRenderer>();
        r->setWidth(420);
        return r;
    });
    list->setPadding(20);
    list->setGap(10);
    list->setVariableItemSize(true);
    list->setMaxHeight(300);
    auto background = Quad::create(1, 1, 0x222222);
    list->setBackgroundSkin(background);
    list->setItems(rows(3));
    EXPECT_FLOAT_EQ(list->width(), 460);
    EXPECT_FLOAT_EQ(list->height(), 3 * 50 + 2 * 10 + 40);
    EXPECT_FLOAT_EQ(background->width(), 460);
    list->setItems(rows(10));
    EXPECT_FLOAT_EQ(list->height(), 300);
    EXPECT_FLOAT_EQ(list->maxVerticalScrollPosition(), 10 * 50 + 9 * 10 + 40 - 300);
    EXPECT_FLOAT_EQ(background->height(), 300);
}

TEST(List, AChangeHandlerMayReplaceTheItemsOfTheTappedList) {
    // A menu that acts on a tapped row and shows new rows at once: the list
    // must not walk its old rows after the handler has replaced them.
    FrameClock clock;
    auto list = makeList(clock, rows(4));
    list->validate();
    auto stage = Stage::create(400, 400);
    stage->addChild(list);
    int changes = 0;
    list->addEventListener("change", [&](Event&) {
        if (++changes == 1) list->setItems(rows(2));
    });
    stage->injectTouch(TouchPhase::Began, 1, 100, 75);
    stage->injectTouch(TouchPhase::Ended, 1, 100, 75);
    // The tap's change, then the new items clearing that selection.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(list->itemCount(), 2u);
    list->validate();
    expectRenderersShowTheirRows(*list);
}

TEST(List, AFingerThatScrolledItsOwnRowAwayStillEndsTheDragWhenItLifts) {
    // The row the finger began on leaves the view and its renderer goes back
    // to the pool; the lift must still reach the list, or it stays "dragging"
    // and takes the next finger for the old one.
    FrameClock clock;
    auto list = makeList(clock, rows(100));
    list->setItemSize(0, 50);
    list->validate();
    auto stage = Stage::create(400, 400);
    stage->addChild(list);
    stage->injectTouch(TouchPhase::Began, 1, 100, 180);
    for (int i = 1; i <= 20; ++i) {
        stage->injectTouch(TouchPhase::Moved, 1, 100, 180 - 40.0f * i);
        clock.advanceTime(1.0 / 60);
        list->validate();
    }
    ASSERT_TRUE(list->isDragging());
    ASSERT_GT(list->verticalScrollPosition(), 400);  // row 3 is long out of view
    stage->injectTouch(TouchPhase::Ended, 1, 100, 180 - 800);
    EXPECT_FALSE(list->isDragging());
    int completes = 0;
    list->addEventListener(ScrollContainer::SCROLL_COMPLETE, [&](Event&) { ++completes; });
    for (int i = 0; i < 240; ++i) clock.advanceTime(1.0 / 60);
    EXPECT_EQ(completes, 1);
    // The next tap selects its row instead of dragging on.
    list->validate();
    stage->injectTouch(TouchPhase::Began, 1, 100, 25);
    stage->injectTouch(TouchPhase::Ended, 1, 100, 25);
    EXPECT_GE(list->selectedIndex(), 0);
    expectRenderersShowTheirRows(*list);
}
