// The build's own pictures, loaded through the asset manager and drawn by the
// GL renderer: the green table with the rack on its right and a rack of
// low-quality balls, probed at the felt, a pocket, the rail and a ball. The
// frame is kept as PNG for a person to look at.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <cmath>

#include "engine/assets/AdvancedAssetManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
constexpr int W = 1280, H = 720;
constexpr float PX = 95;  // table picture pixels per table unit

struct Rgb {
    int r, g, b;
};
Rgb pixel(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
    return {c[0], c[1], c[2]};
}
} // namespace

TEST(PackagedPicturesWindow, TableRackAndBallsDrawFromThePackagedFolder) {
    SKIP_WITHOUT_DISPLAY();
    AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    FrameClock clock;
    AdvancedAssetManager assets(1, false, H);
    assets.setClock(clock);
    assets.enqueue(PackagedFile::of("assets/table"));
    assets.enqueue(PackagedFile::of("assets/ball-diffuse"));
    bool loaded = false;
    assets.loadQueue([&](double r) { loaded = r >= 1; });
    for (int i = 0; i < 100 && !loaded; ++i) clock.advanceTime(1.0 / 60);
    ASSERT_TRUE(loaded);

    auto stage = Stage::create(W, H, 0x0b1a2e);
    stage->attach(runtime);
    const float cx = 600, cy = 360;
    auto table = assets.generateImage("table_green", false, true);
    auto rack = assets.generateImage("pool-rack", false, true);
    table->setPosition(cx, cy);
    // Edge to edge on the right of the table picture.
    rack->setPosition(cx + std::floor((table->width() + rack->width()) / 2), cy);
    stage->addChild(rack);
    stage->addChild(table);
    const auto balls = assets.getTextures("balls-lowq-");
    ASSERT_EQ(balls.size(), 16u);
    const float ballWidth = 2.92307692308f * 0.147f * PX;
    auto addBall = [&](int index, float x, float y) {
        auto b = Image::create(AdvancedAssetManager::textureAt(balls, index));
        b->alignPivotToCenter();
        b->setScale(ballWidth / b->texture()->width());
        b->setPosition(cx + x * PX, cy + y * PX);
        stage->addChild(b);
    };
    addBall(0, -2.5f, 0);
    int k = 1;
    for (int row = 0; row < 5; ++row)
        for (int c = 0; c <= row; ++c) addBall(k++, 2.5f + row * 0.2546f, (c - row / 2.f) * 0.294f);
    runtime.step(1.0 / 60);
    runtime.step(1.0 / 60);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/packaged-table.png");
    int w = 0, h = 0;
    const auto px = runtime.readPixels(w, h);
    ASSERT_EQ(w, W);

    const Rgb felt = pixel(px, static_cast<int>(cx), static_cast<int>(cy - 150));
    EXPECT_GT(felt.g, felt.r + 40);
    EXPECT_GT(felt.g, felt.b + 30);
    // Corner pocket (-4.936, -2.546): a dark hole.
    const Rgb pocket = pixel(px, static_cast<int>(cx - 4.936f * PX), static_cast<int>(cy - 2.546f * PX));
    EXPECT_LT(pocket.r + pocket.g + pocket.b, 60);
    // The wooden rail between the cushion line (y -2.61) and the picture's edge.
    const Rgb rail = pixel(px, static_cast<int>(cx + 1.0f * PX), static_cast<int>(cy - 2.75f * PX));
    EXPECT_GT(rail.r, rail.b + 30);
    // The rack's tube beside the table at the bottom place (5.8347, 2.4597) is dark when empty.
    const Rgb tube = pixel(px, static_cast<int>(cx + 5.8347f * PX), static_cast<int>(cy + 2.2f * PX));
    EXPECT_LT(tube.r + tube.g + tube.b, 120);
    // The cue ball: light; the one ball (the apex, yellow) beyond the foot spot.
    const Rgb cue = pixel(px, static_cast<int>(cx - 2.5f * PX), static_cast<int>(cy + 0.08f * PX));
    EXPECT_GT(cue.r + cue.g + cue.b, 600);
    const Rgb one = pixel(px, static_cast<int>(cx + 2.5f * PX - 0.1f * PX), static_cast<int>(cy));
    EXPECT_GT(one.r, 180);
    EXPECT_GT(one.g, 130);
    EXPECT_LT(one.b, 90);
    AppFolders::reset();
}
