// Image geometry: nine-slice grids, texture windows (tiling and scrolling)
// and trimmed sub-textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;

namespace {
// The distinct x (or y) positions of the image's vertices, sorted.
std::vector<float> edges(Image& img, bool xs) {
    std::set<float> s;
    for (const LocalVertex& v : img.vertices()) s.insert(xs ? v.x : v.y);
    return {s.begin(), s.end()};
}
} // namespace

TEST(DisplayImage, NineSliceCornersKeepTheirSizeAtAnySize) {
    // A 30 x 30 texture whose centre is the 2 x 2 square at its middle.
    auto tex = Texture::fromColor(30, 30, 0xffffff);
    auto img = Image::create(tex);
    img->setScale9Grid(Rectangle{14, 14, 2, 2});
    struct Case {
        float w, h;
        std::vector<float> xs, ys;
    } cases[] = {
        {300, 100, {0, 14, 286, 300}, {0, 14, 86, 100}},
        {31, 200, {0, 14, 17, 31}, {0, 14, 186, 200}},
        // Smaller than both corners: they shrink in proportion, no centre is left.
        {14, 28, {0, 7, 14}, {0, 14, 28}},
    };
    for (const Case& c : cases) {
        img->setSize(c.w, c.h);
        EXPECT_EQ(edges(*img, true), c.xs) << c.w;
        EXPECT_EQ(edges(*img, false), c.ys) << c.h;
    }
    img->setSize(300, 100);
    ASSERT_EQ(img->vertices().size(), 9u * 4u);
    // The top-left corner piece maps exactly onto the texture's corner.
    const LocalVertex* tl = &img->vertices()[0];
    EXPECT_FLOAT_EQ(tl[3].x, 14);
    EXPECT_FLOAT_EQ(tl[3].u, 14.f / 30.f);
    EXPECT_FLOAT_EQ(tl[3].v, 14.f / 30.f);
    // Setting the width resizes the grid; the scale stays 1.
    img->setWidth(500);
    EXPECT_EQ(img->scaleX(), 1);
    EXPECT_EQ(edges(*img, true), (std::vector<float>{0, 14, 486, 500}));
}

TEST(DisplayImage, TextureWindowTilesAndWrapsWhenScrolled) {
    auto tex = Texture::fromColor(8, 4, 0xffffff);
    auto img = Image::create(tex);
    img->setSize(31, 336);
    img->setTiles(1, 55);
    EXPECT_EQ(img->vertices().size(), 55u * 4u);  // one piece per copy
    // Half a copy down: the pattern splits at the wrap, one piece more.
    img->setTextureOffset(0, 1.f / 110.f);
    EXPECT_EQ(img->vertices().size(), 56u * 4u);
    // Offsets that differ by whole numbers give the same pieces.
    auto uvs = [&] {
        std::vector<std::pair<float, float>> out;
        for (const auto& v : img->vertices()) out.emplace_back(v.y, v.v);
        return out;
    };
    img->setTextureOffset(0, -0.25f);
    const auto a = uvs();
    img->setTextureOffset(0, 0.75f);
    const auto b = uvs();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].first, b[i].first, 1e-3f);
        EXPECT_NEAR(a[i].second, b[i].second, 1e-4f);
    }
}

TEST(DisplayImage, WindowScrollOfOneEighthShowsThatPartOfTheTexture) {
    auto tex = Texture::fromColor(16, 80, 0xffffff);
    auto img = Image::create(tex);
    img->setSize(136, 145);
    img->setTextureWindow(Rectangle{0, 0.5f, 1, 0.125f});
    ASSERT_EQ(img->vertices().size(), 4u);
    EXPECT_FLOAT_EQ(img->vertices()[0].v, 0.5f);
    EXPECT_FLOAT_EQ(img->vertices()[3].v, 0.625f);
    EXPECT_FLOAT_EQ(img->vertices()[3].y, 145);
}

TEST(DisplayImage, SubTexturesMapIntoTheAtlasAndTrimmedOnesKeepTheirFrame) {
    auto sheet = Texture::fromColor(100, 50, 0xffffff);
    TextureAtlas atlas(sheet);
    atlas.addRegion("plain", Rectangle{10, 0, 20, 10});
    const Rectangle frame{4, 2, 30, 20};  // the 20 x 10 region sits at (4, 2) in a 30 x 20 picture
    atlas.addRegion("trimmed", Rectangle{50, 20, 20, 10}, &frame);

    auto plain = Image::create(atlas.getTexture("plain"));
    EXPECT_EQ(plain->quadWidth(), 20);
    EXPECT_FLOAT_EQ(plain->vertices()[0].u, 0.1f);
    EXPECT_FLOAT_EQ(plain->vertices()[3].u, 0.3f);
    EXPECT_FLOAT_EQ(plain->vertices()[3].v, 0.2f);

    auto trimmed = Image::create(atlas.getTexture("trimmed"));
    EXPECT_EQ(trimmed->quadWidth(), 30);
    EXPECT_EQ(trimmed->quadHeight(), 20);
    const auto& v = trimmed->vertices();
    EXPECT_FLOAT_EQ(v[0].x, 4);
    EXPECT_FLOAT_EQ(v[0].y, 2);
    EXPECT_FLOAT_EQ(v[3].x, 24);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[3].v, 0.6f);
    // Drawn twice as large, the trim offset scales with it.
    trimmed->setSize(60, 40);
    EXPECT_FLOAT_EQ(trimmed->vertices()[0].x, 8);
    EXPECT_FLOAT_EQ(trimmed->vertices()[3].x, 48);
}

TEST(DisplayImage, TintAndCornerColoursReachTheVertices) {
    auto img = Image::create(Texture::fromColor(4, 4, 0xffffff));
    img->setTint(0xff8000);
    for (const auto& v : img->vertices()) EXPECT_EQ(v.rgb, 0xff8000u);
    img->setVertexColor(3, 0x0000ff);
    img->setTiles(2, 1);  // colours interpolate across the pieces
    const auto& v = img->vertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[7].rgb, 0x0000ffu);  // bottom right of the right piece
    EXPECT_EQ(v[0].rgb, 0xff8000u);
}
