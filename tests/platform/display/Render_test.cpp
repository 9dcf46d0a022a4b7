// What the headless renderer records: batching, masks, blend modes,
// filters and render textures.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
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

TEST(DisplayRender, QuadsOfDifferentTexturesShareABatchThroughSlots) {
    auto stage = Stage::create(800, 600);
    auto a = atlas(4), b = atlas(4);
    // a a b a b b, then a colour quad, then an additive image of a.
    const char order[] = "aababb";
    std::vector<std::uint64_t> want;
    for (char c : order) {
        if (!c) break;
        auto img = Image::create((c == 'a' ? a : b)->getTexture("t1"));
        img->setX(static_cast<float>(want.size()) * 20);
        stage->addChild(img);
        want.push_back(img->texture()->base()->id());
    }
    auto colour = Quad::create(10, 10, 0xff0000);
    colour->setX(static_cast<float>(want.size()) * 20);
    stage->addChild(colour);
    want.push_back(0);
    auto add = Image::create(a->getTexture("t2"));
    add->setBlendMode(BlendMode::Add);
    stage->addChild(add);
    stage->renderFrame();
    const auto batches = stage->headless()->colorBatches();
    ASSERT_EQ(batches.size(), 2u);
    const Call& joined = *batches[0];
    EXPECT_EQ(joined.quads, 7);
    EXPECT_EQ(joined.textureIds,
              (std::vector<std::uint64_t>{a->getTexture("t1")->base()->id(), b->getTexture("t1")->base()->id(), 0}));
    // Each quad keeps its place in the order and names the slot of its own texture.
    for (int q = 0; q < joined.quads; ++q) {
        const Vertex& v = joined.vertices[static_cast<std::size_t>(q) * 4];
        EXPECT_FLOAT_EQ(v.x, static_cast<float>(q) * 20) << "quad " << q;
        ASSERT_LT(v.slot, joined.textureIds.size());
        EXPECT_EQ(joined.textureIds[v.slot], want[static_cast<std::size_t>(q)]) << "quad " << q;
        for (int k = 1; k < 4; ++k) EXPECT_EQ(joined.vertices[static_cast<std::size_t>(q) * 4 + k].slot, v.slot);
    }
    EXPECT_EQ(batches[1]->state.blend, BlendMode::Add);
    EXPECT_EQ(batches[1]->quads, 1);
    // Blend modes are inherited from the parent unless set.
    auto group = Container::create();
    group->setBlendMode(BlendMode::Screen);
    auto inner = Quad::create(5, 5);
    group->addChild(inner);
    stage->addChild(group);
    stage->renderFrame();
    EXPECT_EQ(stage->headless()->batchOf(inner.get())->state.blend, BlendMode::Screen);
}

// A run of images, one letter each: a lower-case letter is a texture of its
// own, an upper-case one the same texture drawn without smoothing, '+' makes
// the next image additive, '_' is a plain colour quad.
struct SlotCase {
    const char* name;
    const char* run;
    std::vector<int> quadsPerBatch;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class DisplaySlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(DisplaySlots, BatchesSplitOnlyWhereTheyMust) {
    const SlotCase& c = GetParam();
    auto stage = Stage::create(800, 600);
    std::map<char, TexturePtr> textures;
    bool additive = false;
    for (const char* p = c.run; *p; ++p) {
        if (*p == '+') {
            additive = true;
            continue;
        }
        std::shared_ptr<Quad> q;
        if (*p == '_') {
            q = Quad::create(4, 4, 0x808080);
        } else {
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
            auto& t = textures[key];
            if (!t) t = Texture::fromColor(4, 4, 0xffffff);
            auto img = Image::create(t);
            img->setSmoothing(std::islower(static_cast<unsigned char>(*p)) != 0);
            q = img;
        }
        if (additive) q->setBlendMode(BlendMode::Add);
        additive = false;
        stage->addChild(q);
    }
    stage->renderFrame();
    std::vector<int> quads;
    for (const Call* b : stage->headless()->colorBatches()) {
        quads.push_back(b->quads);
        EXPECT_LE(b->textureIds.size(), static_cast<std::size_t>(MAX_TEXTURE_SLOTS));
    }
    EXPECT_EQ(quads, c.quadsPerBatch);
    EXPECT_EQ(stage->drawCalls(), static_cast<int>(c.quadsPerBatch.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DisplaySlots,
    ::testing::Values(SlotCase{"EightTexturesOneBatch", "abcdefgh", {8}},
                      SlotCase{"ANinthTextureStartsAnother", "abcdefghi", {8, 1}},
                      SlotCase{"ATextureAlreadyHeldStillJoins", "abcdefgha", {9}},
                      SlotCase{"TheNextBatchStartsWithItsOwnSlots", "abcdefghia", {8, 2}},
                      SlotCase{"ColourQuadsShareOneSlot", "a_b_c_", {6}},
                      SlotCase{"OneTextureSmoothAndNotSplits", "abA", {2, 1}},
                      SlotCase{"UnsmoothedRunsJoinToo", "ABAB", {4}},
                      SlotCase{"ABlendChangeSplits", "ab+cd", {2, 1, 1}},
                      SlotCase{"AdditiveRunsJoinAcrossTextures", "+a+b+c", {3}}),
    [](const ::testing::TestParamInfo<SlotCase>& i) { return std::string(i.param.name); });

TEST(DisplayRender, MaskAndTargetChangesSplitBatchesOfManyTextures) {
    auto stage = Stage::create(400, 400);
    auto a = Texture::fromColor(4, 4, 0xffffff), b = Texture::fromColor(4, 4, 0xffffff);
    auto before = Image::create(a);
    // A turned mask goes through the stencil: the masked images are a batch of their own.
    auto masked = Container::create();
    masked->setRotation(0.3f);
    auto in1 = Image::create(b), in2 = Image::create(a);
    masked->addChild(in1);
    masked->addChild(in2);
    masked->setMask(Quad::create(30, 30));
    auto between = Image::create(b);
    // A filtered image draws into its own target first.
    auto filtered = Image::create(a);
    filtered->setFilter(std::make_shared<FragmentFilter>("void main() { gl_FragColor = vec4(1.0); }"));
    auto after = Image::create(b);
    for (auto o : std::initializer_list<DisplayObjectPtr>{before, masked, between, filtered, after}) stage->addChild(o);
    stage->renderFrame();
    auto* hr = stage->headless();
    const Call* b1 = hr->batchOf(before.get());
    const Call* bm = hr->batchOf(in1.get());
    ASSERT_TRUE(b1 && bm);
    EXPECT_NE(b1, bm);
    EXPECT_EQ(bm, hr->batchOf(in2.get()));
    EXPECT_EQ(bm->state.stencil, StencilMode::Test);
    EXPECT_EQ(bm->textureIds.size(), 2u);
    const Call* bb = hr->batchOf(between.get());
    ASSERT_TRUE(bb);
    EXPECT_NE(bb, bm);
    // The filter's output joins what follows it; what came before it was drawn first.
    const Call* bf = hr->batchOf(filtered.get());
    ASSERT_TRUE(bf);
    EXPECT_NE(bf, bb);
    EXPECT_EQ(bf, hr->batchOf(after.get()));
    EXPECT_LT(bb, bf);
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
    // Turned off the axes, so both go through the stencil.
    auto outerMask = Quad::create(50, 50), innerMask = Quad::create(20, 20);
    outerMask->setRotation(0.2f);
    innerMask->setRotation(-0.2f);
    outer->setMask(outerMask);
    inner->setMask(innerMask);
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
    EXPECT_TRUE(stage->headless()->batchOf(img.get())->samples(rt->base()->id()));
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
    // The content is cut to the mask where the mask stands.
    const Call* drawn = hr->batchOf(content.get());
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->quads, 1);
    EXPECT_FLOAT_EQ(drawn->vertices[0].x, 150);
    EXPECT_FLOAT_EQ(drawn->vertices[0].y, 150);
    EXPECT_FLOAT_EQ(drawn->vertices[3].x, 170);
    EXPECT_FLOAT_EQ(drawn->vertices[3].y, 170);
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
