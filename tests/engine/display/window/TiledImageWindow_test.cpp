// A tiled image drawn by the GL renderer: probes count the copies, check the
// scroll by half a copy and that whole-number offset steps change nothing.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include "engine/display/TiledImage.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
constexpr int W = 200, H = 200;
constexpr float IW = 40, IH = 80;

// 8 x 8: red top half, blue bottom half.
TexturePtr halves() {
    std::vector<std::uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * 8 + x) * 4];
            p[0] = y < 4 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 4 ? 0 : 255;
            p[3] = 255;
        }
    return Texture::fromPixels(8, 8, std::move(px));
}

struct Scene {
    Scene() : runtime(testWindowOptions(W, H)) {}
    bool start(double tileY) {
        if (!runtime.ok()) return false;
        stage = Stage::create(W, H, 0x000000);
        stage->attach(runtime);
        image = TiledImage::create(halves(), 1, tileY);
        image->setSmoothing(false);
        image->setPosition(20, 30);
        image->setWidth(IW);
        image->setHeight(IH);
        stage->addChild(image);
        return true;
    }
    // 'r', 'b' or '?' for the pixel at (x, y) of the image.
    std::string column() {
        runtime.step(1.0 / 60);
        int w = 0, h = 0;
        px = runtime.readPixels(w, h);
        std::string out;
        for (int y = 0; y < static_cast<int>(IH); ++y) out += at(20 + 20, 30 + y);
        return out;
    }
    char at(int x, int y) const {
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
        if (c[0] > 200 && c[2] < 60) return 'r';
        if (c[2] > 200 && c[0] < 60) return 'b';
        return '?';
    }
    Runtime runtime;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<TiledImage> image;
    std::vector<std::uint8_t> px;
};

int copies(const std::string& col) {
    int n = 0;
    for (std::size_t i = 0; i < col.size(); ++i)
        if (col[i] == 'r' && (i == 0 || col[i - 1] != 'r')) ++n;
    return n;
}
} // namespace

TEST(TiledImageWindow, RepeatsAndScrollsThePicture) {
    SKIP_WITHOUT_DISPLAY();
    {
        Scene s;
        ASSERT_TRUE(s.start(1)) << s.runtime.error();
        const std::string plain = s.column();
        // One copy: the picture as it is, red over blue.
        EXPECT_EQ(plain, std::string(40, 'r') + std::string(40, 'b'));
    }
    Scene s;
    ASSERT_TRUE(s.start(4));
    const std::string four = s.column();
    EXPECT_EQ(copies(four), 4) << four;
    // Each copy is 20 pixels: 10 red, 10 blue.
    for (int y : {2, 7, 22, 27, 62, 67}) EXPECT_EQ(four[static_cast<std::size_t>(y)], 'r') << y;
    for (int y : {12, 17, 32, 57, 72, 77}) EXPECT_EQ(four[static_cast<std::size_t>(y)], 'b') << y;

    // An offset of 1 / (2 x tileY) moves the pattern up by half a copy.
    s.image->updateOffset(0, 1.0 / 8);
    const std::string half = s.column();
    for (int y : {2, 7, 22, 67}) EXPECT_EQ(half[static_cast<std::size_t>(y)], 'b') << y;
    for (int y : {12, 17, 32, 77}) EXPECT_EQ(half[static_cast<std::size_t>(y)], 'r') << y;

    // Whole-number steps of an offset change nothing, negative ones included.
    s.image->updateOffset(0, -0.25);
    const std::string minusQuarter = s.column();
    s.image->updateOffset(0, 0.75);
    EXPECT_EQ(s.column(), minusQuarter);
    s.image->updateOffset(0, 1);
    EXPECT_EQ(s.column(), four);
    // The image itself never moves: outside it stays the stage colour.
    EXPECT_EQ(s.at(20 + 20, 25), '?');
    EXPECT_EQ(s.at(20 + 20, 30 + 85), '?');
}

TEST(TiledImageWindow, FiftyFiveCopiesDownTheRollerStrip) {
    SKIP_WITHOUT_DISPLAY();
    Runtime runtime(testWindowOptions(W, 400));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(W, 400, 0x000000);
    stage->attach(runtime);
    // 31 x 336 as the fine-aim roller; a two-texel picture, red over blue.
    std::vector<std::uint8_t> two{255, 0, 0, 255, 0, 0, 255, 255};
    auto image = TiledImage::create(Texture::fromPixels(1, 2, std::move(two)), 1, 55);
    image->setSmoothing(false);
    image->setPosition(10, 10);
    image->setWidth(31);
    image->setHeight(336 * 1.0f);
    stage->addChild(image);
    runtime.step(1.0 / 60);
    int w = 0, h = 0;
    auto px = runtime.readPixels(w, h);
    int runs = 0;
    bool inRed = false;
    for (int y = 10; y < 346; ++y) {
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + 25) * 4;
        const bool red = c[0] > 200 && c[2] < 60;
        if (red && !inRed) ++runs;
        inRed = red;
    }
    EXPECT_EQ(runs, 55);
}
