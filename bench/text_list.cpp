// Layout and drawing cost of text: 200 rows of mixed Farsi, Latin and digits,
// as plain layouts, as labels drawn each frame, and as a recycling list
// scrolled from top to bottom; and one long wrapped paragraph.
#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

#include "platform/controls/Label.h"
#include "platform/controls/List.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Stage.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

using namespace platform;

namespace {

// Builds the same 200 strings on every call, so runs can be compared. The step of 3 shares no
// factor with the 8 words, so the six words in a row all differ: row 0 takes indexes 0, 3, 6, 1,
// 4, 7.
std::vector<std::string> mixedRows() {
    const char* words[] = {"\xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c", "player", "\xd8\xac\xd8\xa7\xd9\x85",
                           "cups", "\xd8\xaf\xd9\x88\xd8\xb3\xd8\xaa\xd8\xa7\xd9\x86", "online",
                           "\xe2\x80\x8e", "\xe2\x80\x8f"};
    std::vector<std::string> rows;
    for (int i = 0; i < 200; ++i) {
        std::string r = std::to_string(i + 1) + ". ";
        for (int k = 0; k < 6; ++k) r += std::string(words[(i * 7 + k * 3) % 8]) + " ";
        // The closing number varies from row to row: i = 30 gives 1110 % 1000 = 110.
        r += std::to_string(i * 37 % 1000);
        rows.push_back(r);
    }
    return rows;
}

// One recycled row of the scrolled list. The label and its format are set up once, and scrolling
// only replaces the text.
class Row : public ListItemRenderer {
public:
    Row() {
        label = Label::create();
        label->setTextFormat(TextFormat(24, 0xffffff));
        addChild(label);
    }
    std::shared_ptr<Label> label;

protected:
    // The cast needs the item to hold exactly a std::string; another type throws
    // std::bad_any_cast.
    void commitData() override { label->setText(std::any_cast<std::string>(data())); }
};

} // namespace

static void BM_LayoutMixedRows(benchmark::State& state) {
    const auto rows = mixedRows();
    TextStyle style;
    style.format = TextFormat(24, 0xffffff);
    style.wrapWidth = static_cast<float>(state.range(0));
    // One iteration lays out all 200 rows. Passing the height to DoNotOptimize keeps the result in
    // use.
    for (auto _ : state)
        for (const auto& r : rows) benchmark::DoNotOptimize(TextLayout::build(r, style).height());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutMixedRows)->Arg(0)->Arg(300);

// One long paragraph wrapped at a row's width (a legal text in a popup): the
// cost must grow with the length, not with its square.
static void BM_LayoutLongParagraph(benchmark::State& state) {
    std::string paragraph;
    for (const auto& r : mixedRows()) paragraph += r + " ";
    // Whole paragraphs are appended until the requested size is reached, so the text usually
    // overshoots it. The byte rate below therefore uses text.size(), not the argument.
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += paragraph;
    TextStyle style;
    style.format = TextFormat(18, 0xffffff);
    style.wrapWidth = 1000;
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::build(text, style).height());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LayoutLongParagraph)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

static void BM_DrawTwoHundredLabels(benchmark::State& state) {
    const auto rows = mixedRows();
    // Tall enough for every label: the last one starts at 199 * 40 = 7960.
    auto stage = Stage::create(1280, 9000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto l = Label::create(rows[i]);
        l->setTextFormat(TextFormat(24, 0xffffff));
        l->setY(static_cast<float>(i) * 40);
        stage->addChild(l);
    }
    stage->renderFrame();  // fills the glyph atlas
    stage->headless()->recordVertices = false;
    for (auto _ : state) stage->renderFrame();
    state.counters["drawCalls"] = stage->drawCalls();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DrawTwoHundredLabels);

static void BM_ScrollListOfTwoHundredRows(benchmark::State& state) {
    const auto rows = mixedRows();
    auto stage = Stage::create(800, 600);
    stage->headless();
    auto list = List::create();
    list->setSize(800, 600);
    list->setItemSize(0, 40);
    list->setItemRendererFactory([] { return std::make_shared<Row>(); });
    // Each item is stored as a std::string, the type Row::commitData casts to.
    list->setItems(std::vector<std::any>(rows.begin(), rows.end()));
    stage->addChild(list);
    stage->renderFrame();
    stage->headless()->recordVertices = false;
    // Read after the list has its size and items and one frame is drawn. With 200 rows of 40 in a
    // 600 view the range is 7400, so a pass draws 124 frames, the last at 7380.
    const float max = list->maxVerticalScrollPosition();
    for (auto _ : state) {
        // One pass from top to bottom, one frame per 60 units.
        for (float y = 0; y <= max; y += 60) {
            list->setVerticalScrollPosition(y);
            stage->renderFrame();
        }
    }
    // Shows whether recycling works: the count should stay near the 15 rows that fit the view, far
    // below 200.
    state.counters["renderers"] = list->renderersCreated();
    state.counters["drawCalls"] = stage->drawCalls();
}
BENCHMARK(BM_ScrollListOfTwoHundredRows);

BENCHMARK_MAIN();
