#include <gtest/gtest.h>

#include <set>

#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Stage.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

TextStyle style(float size, std::uint32_t color = 0xffffff) {
    TextStyle s;
    s.format = TextFormat(size, color);
    return s;
}

} // namespace

TEST(TextField, TextsBatchIntoOneDrawCallFromTheAtlas) {
    auto stage = Stage::create(800, 600);
    auto a = TextField::create("Players online", style(30, 0xff0000));
    auto b = TextField::create("\xd8\xa8\xdb\x8c\xd8\xb4\xd8\xaa\xd8\xb1 42", style(30, 0x00ff00));
    b->setY(100);
    stage->addChild(a);
    stage->addChild(b);
    stage->renderFrame();  // the first frame fills the atlas
    stage->renderFrame();
    const HeadlessRenderer* r = stage->headless();
    ASSERT_NE(r, nullptr);
    const auto* ba = r->batchOf(a.get());
    ASSERT_NE(ba, nullptr);
    ASSERT_EQ(ba, r->batchOf(b.get()));  // same page texture, one batch
    EXPECT_EQ(r->colorBatches().size(), 1u);
    ASSERT_EQ(ba->textureIds.size(), 1u);
    EXPECT_NE(ba->textureIds[0], 0u);
    // One quad per inked glyph: 13 letters, then 5 letters and 2 digits.
    ASSERT_EQ(ba->quads, 20);
    // The format's colour reaches the vertices: the first quads are red, the last green.
    EXPECT_EQ(ba->vertices.front().r, 255);
    EXPECT_EQ(ba->vertices.front().g, 0);
    EXPECT_EQ(ba->vertices.back().r, 0);
    EXPECT_EQ(ba->vertices.back().g, 255);
    // The red glyphs lie inside the first text's box.
    const Rectangle box = a->getBounds(stage.get());
    for (int i = 0; i < 13 * 4; ++i) {
        const Vertex& v = ba->vertices[static_cast<std::size_t>(i)];
        EXPECT_GE(v.x, box.x - 2);
        EXPECT_LE(v.x, box.x + box.width + 2);
        EXPECT_GE(v.y, box.y - 2);
        EXPECT_LE(v.y, box.y + box.height + 2);
    }
}

TEST(TextField, SizeFollowsTextUnlessSetAndWrapsAtTheSetWidth) {
    auto t = TextField::create("one two three four five six", style(20));
    const float natural = t->width();
    const float oneLine = t->height();
    EXPECT_GT(natural, 100);
    t->setWordWrap(true);
    t->setWidth(natural / 2);
    EXPECT_FLOAT_EQ(t->width(), natural / 2);
    EXPECT_GT(t->textHeight(), 1.5f * oneLine);
    EXPECT_LE(t->textWidth(), natural / 2);
    t->clearWidth();
    EXPECT_FLOAT_EQ(t->width(), natural);
    // Writing the same text again lays nothing out.
    const int layouts = t->layoutCount();
    t->setText("one two three four five six");
    t->width();
    EXPECT_EQ(t->layoutCount(), layouts);
    t->setText("other");
    t->width();
    EXPECT_EQ(t->layoutCount(), layouts + 1);
}

TEST(TextField, RastersAtTheSizeOnScreen) {
    GlyphAtlas::instance().clear();  // glyphs an earlier test of this process drew would count as found
    auto stage = Stage::create(800, 600);
    auto t = TextField::create("Zq", style(25));
    stage->addChild(t);
    stage->renderFrame();
    auto quadHeight = [&] {
        const auto* b = stage->headless()->batchOf(t.get());
        float top = 1e9f, bottom = -1e9f;
        for (const Vertex& v : b->vertices) {
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
        return bottom - top;
    };
    const float h1 = quadHeight();
    const std::size_t glyphs = GlyphAtlas::instance().glyphCount();
    t->setScale(2);
    stage->renderFrame();
    EXPECT_NEAR(quadHeight(), 2 * h1, 2.5f);
    EXPECT_GT(GlyphAtlas::instance().glyphCount(), glyphs);  // new rasters at the larger size
}

TEST(TextField, AtlasStartsAfreshWhenFullAndTextsRedraw) {
    auto stage = Stage::create(800, 600);
    auto t = TextField::create("Still here", style(30));
    stage->addChild(t);
    stage->renderFrame();
    const auto before = GlyphAtlas::instance().generation();
    // Fill the atlas with large glyphs of many sizes.
    auto filler = TextField::create("ABCDEFGHIJKLMNOPQRSTUVWXYZ", style(30));
    stage->addChild(filler);
    for (int s = 100; s <= 256 && GlyphAtlas::instance().generation() == before; s += 4) {
        filler->setFormat(TextFormat(static_cast<float>(s), 0xffffff));
        stage->renderFrame();
    }
    ASSERT_NE(GlyphAtlas::instance().generation(), before);
    filler->removeFromParent();
    stage->renderFrame();
    const auto* b = stage->headless()->batchOf(t.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->quads, 9);
}

TEST(TextField, ManyNewTextsInOneFrameDrawFromLiveTextures) {
    // Each text brings glyphs of a size not seen yet, so the page's texture is
    // built again for each, many times in one frame; the frame's recorded
    // draws still name the earlier ones when the frame ends.
    GlyphAtlas::instance().clear();
    auto stage = Stage::create(800, 600);
    stage->setSkipUnchangedFrames(true);
    std::vector<std::shared_ptr<TextField>> texts;
    for (int i = 0; i < 4 * GlyphAtlas::MAX_PAGES; ++i) {
        auto t = TextField::create("Rejoining match " + std::to_string(i), style(static_cast<float>(14 + i)));
        t->setY(static_cast<float>(18 * i));
        stage->addChild(t);
        texts.push_back(t);
    }
    const auto uploads = GlyphAtlas::instance().uploads();
    stage->renderFrame();
    ASSERT_GT(GlyphAtlas::instance().uploads() - uploads, static_cast<std::uint64_t>(2 * GlyphAtlas::MAX_PAGES));
    const HeadlessRenderer* r = stage->headless();
    ASSERT_NE(r, nullptr);
    for (const auto& t : texts) EXPECT_NE(r->batchOf(t.get()), nullptr);
}
