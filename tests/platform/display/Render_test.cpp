// What the headless renderer records: batching, masks, blend modes,
// filters and render textures.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Container.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;
using Call = HeadlessRenderer::Call;

namespace {
std::shared_ptr<TextureAtlas> atlas(int regions) {
    auto a = std::make_shared<TextureAtlas>(Texture::fromColor(256, 256, 0xffffff));
    for (int i = 0; i < regions; ++i)
        a->addRegion("t" + std::to_string(i), Rectangle{static_cast<float>(i % 16) * 16, static_cast<float>(i / 16) * 16, 16, 16});
    return a;
}
} // namespace

TEST(DisplayRender, ImagesOfOneAtlasShareOneDrawCall) {
    auto stage = Stage::create(800, 600);
    auto a = atlas(16);
    for (int i = 0; i < 500; ++i) {
        auto img = Image::create(a->getTexture("t" + std::to_string(i % 16)));
        img->setPosition(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20);
        img->setRotation(static_cast<float>(i) * 0.1f);
        img->setAlpha(0.5f + static_cast<float>(i % 2) * 0.5f);
        stage->addChild(img);
    }
    stage->renderFrame();
    ASSERT_NE(stage->headless(), nullptr);
    EXPECT_EQ(stage->drawCalls(), 1);
    EXPECT_EQ(stage->headless()->calls()[0].quads, 500);
}

TEST(DisplayRender, AlternatingAtlasesAndStateChangesBreakBatches) {
    auto stage = Stage::create(800, 600);
    auto a = atlas(4), b = atlas(4);
    // a a b a b b, then a colour quad, then an additive image of a.
    const char order[] = "aababb";
    for (char c : order) {
        if (!c) break;
        stage->addChild(Image::create((c == 'a' ? a : b)->getTexture("t1")));
    }
    stage->addChild(Quad::create(10, 10, 0xff0000));
    auto add = Image::create(a->getTexture("t2"));
    add->setBlendMode(BlendMode::Add);
    stage->addChild(add);
    stage->renderFrame();
    const auto batches = stage->headless()->colorBatches();
    std::vector<int> quads;
    for (auto* c : batches) quads.push_back(c->quads);
    EXPECT_EQ(quads, (std::vector<int>{2, 1, 1, 2, 1, 1}));
    EXPECT_EQ(batches[5]->state.blend, BlendMode::Add);
    EXPECT_EQ(batches[4]->textureId, 0u);
    // Blend modes are inherited from the parent unless set.
    auto group = Container::create();
    group->setBlendMode(BlendMode::Screen);
    auto inner = Quad::create(5, 5);
    group->addChild(inner);
    stage->addChild(group);
    stage->renderFrame();
    EXPECT_EQ(stage->headless()->batchOf(inner.get())->state.blend, BlendMode::Screen);
}

TEST(DisplayRender, AlphaAndTintAreMultipliedIntoPremultipliedVertexColours) {
    auto stage = Stage::create(100, 100);
    auto group = Container::create();
    group->setAlpha(0.5f);
    auto img = Image::create(Texture::fromColor(4, 4, 0xffffff));
    img->setTint(0xff0000);
    img->setAlpha(0.5f);
    group->addChild(img);
    stage->addChild(group);
    stage->renderFrame();
    const Vertex& v = stage->headless()->calls()[0].vertices[0];
    EXPECT_EQ(v.a, 64);  // 0.25
    EXPECT_EQ(v.r, 64);
    EXPECT_EQ(v.g, 0);
    // Invisible and fully transparent objects are skipped.
    img->setAlpha(0);
    stage->renderFrame();
    EXPECT_EQ(stage->drawCalls(), 0);
}

TEST(DisplayRender, MasksWrapExactlyTheMaskedObjects) {
    auto stage = Stage::create(400, 400);
    auto before = Quad::create(10, 10);
    auto clipped = Container::create();
    clipped->setRotation(std::numbers::pi_v<float> / 6);
    clipped->setScale(1.5f);
    auto inside1 = Quad::create(50, 50);
    auto inside2 = Quad::create(50, 50);
    clipped->addChild(inside1);
    clipped->addChild(inside2);
    auto mask = Quad::create(30, 30);
    clipped->setMask(mask);
    auto after = Quad::create(10, 10);
    stage->addChild(before);
    stage->addChild(clipped);
    stage->addChild(after);
    stage->renderFrame();

    const auto& calls = stage->headless()->calls();
    std::vector<StencilMode> modes;
    for (const Call& c : calls)
        if (c.kind == Call::Kind::Quads) modes.push_back(c.state.stencil);
    EXPECT_EQ(modes, (std::vector<StencilMode>{StencilMode::Off, StencilMode::Increment, StencilMode::Test,
                                               StencilMode::Decrement, StencilMode::Off}));
    auto* hr = stage->headless();
    EXPECT_EQ(hr->batchOf(inside1.get())->state.stencil, StencilMode::Test);
    EXPECT_EQ(hr->batchOf(inside2.get())->state.stencilRef, 1);
    EXPECT_EQ(hr->batchOf(before.get())->state.stencil, StencilMode::Off);
    EXPECT_EQ(hr->batchOf(after.get())->state.stencil, StencilMode::Off);
    EXPECT_EQ(hr->batchOf(mask.get()), nullptr);  // the mask draws no colour
    // The mask shape is transformed with the masked container.
    const Call& shape = calls[1];
    const Point corner = clipped->localToGlobal({30, 0});
    EXPECT_NEAR(shape.vertices[1].x, corner.x, 1e-3f);
    EXPECT_NEAR(shape.vertices[1].y, corner.y, 1e-3f);
}

TEST(DisplayRender, NestedMasksRaiseTheStencilLevel) {
    auto stage = Stage::create(100, 100);
    auto outer = Container::create();
    auto inner = Container::create();
    auto leaf = Quad::create(5, 5);
    inner->addChild(leaf);
    outer->addChild(inner);
    outer->setMask(Quad::create(50, 50));
    inner->setMask(Quad::create(20, 20));
    stage->addChild(outer);
    stage->renderFrame();
    EXPECT_EQ(stage->headless()->batchOf(leaf.get())->state.stencilRef, 2);
}

TEST(DisplayRender, FiltersDrawThroughOffscreenTexturesAndCache) {
    auto stage = Stage::create(200, 200);
    auto img = Image::create(Texture::fromColor(16, 16, 0xffffff));
    img->setSize(16, 16);
    img->setPosition(50, 50);
    auto filter = std::make_shared<FragmentFilter>("void main() { gl_FragColor = vec4(1.0); }");
    filter->setResolution(4);  // 64 texels across whatever the drawn size
    img->setFilter(filter);
    stage->addChild(img);
    stage->renderFrame();
    auto* hr = stage->headless();
    int passes = 0;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Filter) ++passes;
    EXPECT_EQ(passes, 1);
    const Call* shown = hr->batchOf(img.get());
    ASSERT_NE(shown, nullptr);
    // The image was drawn into the input texture at 64 x 64 ...
    const Call* content = nullptr;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Quads && c.targetId != 0) content = &c;
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->vertices[3].x, 64);
    // ... and the output is shown where the image is, at its size.
    EXPECT_FLOAT_EQ(shown->vertices[0].x, 50);
    EXPECT_FLOAT_EQ(shown->vertices[3].x, 66);

    filter->cache();
    stage->renderFrame();
    stage->renderFrame();  // cached: no pass
    passes = 0;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Filter) ++passes;
    EXPECT_EQ(passes, 0);
    filter->setUniform("uAngle", 1.f);  // a change runs the filter again
    stage->renderFrame();
    passes = 0;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Filter) ++passes;
    EXPECT_EQ(passes, 1);
}

TEST(DisplayRender, RenderTextureRecordsDrawsIntoItsTarget) {
    auto stage = Stage::create(100, 100);
    auto rt = RenderTexture::create(32, 32);
    auto q = Quad::create(8, 8, 0x00ff00);
    q->setPosition(4, 4);
    stage->headless()->beginFrame(100, 100, 0);
    ASSERT_TRUE(rt->draw(*q));
    const Call* drawn = nullptr;
    for (const Call& c : stage->headless()->calls())
        if (c.kind == Call::Kind::Quads) drawn = &c;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->targetId, rt->base()->id());
    EXPECT_FLOAT_EQ(drawn->vertices[0].x, 4);
    // An image of the render texture draws from it.
    auto img = Image::create(rt);
    stage->addChild(img);
    stage->renderFrame();
    EXPECT_EQ(stage->headless()->batchOf(img.get())->textureId, rt->base()->id());
}

TEST(DisplayRender, MaskOnTheDisplayListKeepsItsPlaceAndIsNotDrawnOrTouched) {
    auto stage = Stage::create(400, 400);
    auto content = Quad::create(100, 100);
    content->setPosition(100, 100);
    auto mask = Quad::create(20, 20);
    mask->setPosition(150, 150);  // in stage space, not the content's
    stage->addChild(content);
    stage->addChild(mask);
    content->setMask(mask);
    stage->renderFrame();
    auto* hr = stage->headless();
    EXPECT_EQ(hr->batchOf(mask.get()), nullptr);
    const Call* shape = nullptr;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Quads && c.state.stencil == StencilMode::Increment) shape = &c;
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(shape->vertices[0].x, 150);
    EXPECT_FLOAT_EQ(shape->vertices[3].y, 170);
    EXPECT_EQ(stage->hitTest({160, 160}), content.get());
    EXPECT_EQ(stage->hitTest({110, 110}), stage.get());
    content->setMask(nullptr);  // no longer a mask: drawn again
    stage->renderFrame();
    EXPECT_NE(hr->batchOf(mask.get()), nullptr);
}

TEST(DisplayRender, FilterOutputFollowsRotationMirroringAndPadding) {
    auto stage = Stage::create(400, 400);
    auto group = Container::create();
    group->setPosition(200, 200);
    group->setRotation(std::numbers::pi_v<float> / 2);
    group->setScaleX(-2);  // mirrored and doubled: the texture is sized by the size only
    auto q = Quad::create(10, 20);
    q->setFilter(std::make_shared<FragmentFilter>("void main() { gl_FragColor = vec4(1.0); }"));
    q->filter()->setPadding(1, 1, 2, 2);
    group->addChild(q);
    stage->addChild(group);
    stage->renderFrame();
    auto* hr = stage->headless();
    const Call* content = nullptr;
    for (const Call& c : hr->calls())
        if (c.kind == Call::Kind::Quads && c.targetId != 0) content = &c;
    ASSERT_NE(content, nullptr);
    // (10 + 2) * 2 wide, (20 + 4) * 1 high; the quad starts one padding in.
    EXPECT_FLOAT_EQ(content->vertices[0].x, 2);
    EXPECT_FLOAT_EQ(content->vertices[0].y, 2);
    EXPECT_FLOAT_EQ(content->vertices[3].x, 22);
    EXPECT_FLOAT_EQ(content->vertices[3].y, 22);
    const Call* shown = hr->batchOf(q.get());
    ASSERT_NE(shown, nullptr);
    const Point corners[4] = {q->localToGlobal({-1, -2}), q->localToGlobal({11, -2}), q->localToGlobal({-1, 22}),
                              q->localToGlobal({11, 22})};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(shown->vertices[static_cast<std::size_t>(i)].x, corners[i].x, 1e-3f) << i;
        EXPECT_NEAR(shown->vertices[static_cast<std::size_t>(i)].y, corners[i].y, 1e-3f) << i;
    }
}

TEST(DisplayRender, RenderTextureScaleMapsPointsToItsPixels) {
    auto stage = Stage::create(100, 100);
    auto rt = RenderTexture::create(64, 64, 2);
    EXPECT_EQ(rt->width(), 32);
    auto q = Quad::create(8, 8);
    q->setPosition(4, 4);
    stage->headless()->beginFrame(100, 100, 0);
    ASSERT_TRUE(rt->draw(*q));
    const Call* drawn = nullptr;
    for (const Call& c : stage->headless()->calls())
        if (c.kind == Call::Kind::Quads) drawn = &c;
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->vertices[0].x, 8);
    EXPECT_FLOAT_EQ(drawn->vertices[3].x, 24);
}
