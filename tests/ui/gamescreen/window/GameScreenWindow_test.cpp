// The match screen in a real window, as `client --demo match` shows it: the
// match HUD over the table during a local aiming turn with the aim guide and
// the cue, in English and Farsi, at 16:9 and 4:3. The pictures are kept in
// test-artefacts/match-screen-*.png and probed where the HUD says its pieces
// stand: header centred, menu and spin buttons in their corners, the bar and
// the roller on their sides, all mirrored in Farsi.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/ball/Ball.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "ui/hud/MatchHudDemo.h"
#include "ui/hud/PoolHUD.h"
#include "ui/hud/aiming/BallSpinSelector.h"
#include "ui/hud/aiming/PowerBar.h"
#include "ui/hud/aiming/PowerBarContainer.h"
#include "ui/hud/aiming/PreciseAimingArea.h"
#include "ui/screen/GameScreen.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;
constexpr std::uint32_t BACKGROUND = 0x10151c;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
    int distanceTo(std::uint32_t rgb) const {
        return std::abs(r - static_cast<int>(rgb >> 16)) + std::abs(g - static_cast<int>((rgb >> 8) & 0xFF)) +
               std::abs(b - static_cast<int>(rgb & 0xFF));
    }
};

struct Picture {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    Rgb at(double x, double y) const {
        const int ix = std::clamp(static_cast<int>(std::lround(x)), 0, w - 1);
        const int iy = std::clamp(static_cast<int>(std::lround(y)), 0, h - 1);
        const auto* c = px.data() + (static_cast<std::size_t>(iy) * w + ix) * 4;
        return {c[0], c[1], c[2]};
    }
    // The mean of a square patch.
    Rgb mean(double x, double y, int r = 3) const {
        Rgb m;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx, ++n) {
                const Rgb c = at(x + dx, y + dy);
                m.r += c.r, m.g += c.g, m.b += c.b;
            }
        m.r /= n, m.g /= n, m.b /= n;
        return m;
    }
};

Point centreOf(DisplayObject& o, Stage& stage) {
    const auto b = o.getBounds(&stage);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

struct Case {
    const char* name;
    int language;
    int w, h;
};

class MatchScreenWindow : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR); }
    void TearDown() override {
        App::destroyInstance();
        FrameClock::main().purge();
        AppFolders::reset();
    }
};

TEST_P(MatchScreenWindow, HudAndAimingTurnStandWhereTheyShould) {
    SKIP_WITHOUT_DISPLAY();
    const Case& c = GetParam();
    const bool rtl = c.language == 2;
    Runtime runtime(testWindowOptions(c.w, c.h));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(static_cast<float>(c.w), static_cast<float>(c.h), BACKGROUND);
    stage->attach(runtime);
    auto demo = MatchHudDemo::start(stage, c.language);
    // Run to the break's aiming, a while into it: the guide and the cue show it.
    std::shared_ptr<GameScreen> screen;
    int aiming = 0;
    for (int i = 0; i < 900 && aiming < 40; ++i) {
        runtime.step(FRAME);
        screen = demo->screen();
        aiming = screen && screen->game() && screen->game()->phase().isAiming() ? aiming + 1 : 0;
    }
    ASSERT_GE(aiming, 40) << "no aiming turn";
    auto hud = std::dynamic_pointer_cast<PoolHUD>(screen->hud());
    ASSERT_TRUE(hud);
    Picture pic;
    pic.px = runtime.readPixels(pic.w, pic.h);
    ASSERT_EQ(pic.w, c.w);
    std::filesystem::create_directories(TEST_OUTPUT_DIR);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/match-screen-" + c.name + ".png");

    const double W = c.w, H = c.h, s = H / 720;
    auto mirrored = [&](double ltrX) { return rtl ? W - ltrX : ltrX; };
    const double m = std::floor(static_cast<double>(static_cast<long long>(94 * s)) / 2);

    // The header centred along the top, the local player's avatar on the leading side.
    const auto header = hud->header->getBounds(stage.get());
    EXPECT_NEAR(hud->header->x() + hud->header->width() / 2, W / 2, 1);
    const Point avatar = centreOf(*hud->header->avatar(0), *stage);
    EXPECT_EQ(avatar.x < W / 2, !rtl);
    EXPECT_GT(pic.mean(avatar.x, avatar.y).distanceTo(BACKGROUND), 60) << "the avatar is drawn";
    (void)header;

    // Menu button in the leading top corner, spin button in the trailing one.
    const Point menu = centreOf(*hud->menuBtn, *stage);
    const Point spin = centreOf(*hud->spinComponent, *stage);
    EXPECT_NEAR(menu.x, mirrored(m), 1.5);
    EXPECT_NEAR(spin.x, mirrored(W - m), 1.5);
    const Rgb menuPx = pic.mean(menu.x - 12 * s, menu.y, 2), spinPx = pic.mean(spin.x - 15 * s, spin.y + 15 * s, 2);
    EXPECT_GT(menuPx.distanceTo(BACKGROUND), 60) << "menu button drawn";
    EXPECT_GT(spinPx.sum(), 450) << "the spin button's light cue ball";
    // The corner opposite each button shows the other one, not the same picture.
    EXPECT_GT(pic.mean(mirrored(W - m) - 15 * s, m + 15 * s, 2).sum(), 450);

    // A vertical power bar on the leading side, the roller on the trailing side.
    const Point bar = centreOf(*hud->powerBar().background(), *stage);
    const Point roller = centreOf(*hud->preciseAim->background(), *stage);
    EXPECT_EQ(bar.x < W / 2, !rtl);
    EXPECT_EQ(roller.x < W / 2, rtl);
    EXPECT_LT(rtl ? W - bar.x : bar.x, W * 0.1);
    EXPECT_LT(rtl ? roller.x : W - roller.x, W * 0.1);
    EXPECT_GT(pic.mean(bar.x, bar.y).distanceTo(BACKGROUND), 40) << "the bar is drawn (aiming: enabled)";
    EXPECT_GT(pic.mean(roller.x, roller.y).distanceTo(BACKGROUND), 40) << "the roller is drawn";
    EXPECT_GT(hud->powerBar().alpha(), 0.9f);

    // The aim guide leaves the cue ball along the aim; the cue lies behind it.
    PoolGame& game = *screen->game();
    const double scale = screen->tableScale();
    const double angle = game.currentPlayer().ctrl().angleRadians();
    const auto& cue = game.ball(0);
    const double cx = game.world->x + cue.x() * scale;
    const double cy = game.world->y + cue.y() * scale;
    const double dx = std::cos(angle), dy = std::sin(angle);
    const Rgb onLine = pic.mean(cx + dx * 1.2 * scale, cy + dy * 1.2 * scale, 1);
    const Rgb beside = pic.mean(cx + dx * 1.2 * scale - dy * 12, cy + dy * 1.2 * scale + dx * 12, 1);
    EXPECT_GT(onLine.sum(), beside.sum() + 40) << "the guide line is lighter than the felt beside it";
    const Rgb behind = pic.mean(cx - dx * 1.5 * scale, cy - dy * 1.5 * scale, 1);
    EXPECT_GT(behind.r, behind.g) << "the cue's wood behind the cue ball, not felt";
    demo.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchScreenWindow,
                         ::testing::Values(Case{"en-1280x720", 1, 1280, 720}, Case{"frs-1280x720", 2, 1280, 720},
                                           Case{"en-1024x768", 1, 1024, 768}, Case{"frs-1024x768", 2, 1024, 768}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(MatchScreenClient, TheClientPlaysTheDemoMatchOnTheGameScreen) {
    SKIP_WITHOUT_DISPLAY();
    for (const char* lang : {"en", "frs"}) {
        const std::string out = std::string(TEST_OUTPUT_DIR) + "/client-demo-match-" + lang + ".png";
        std::filesystem::remove(out);
        const std::string cmd = std::string("\"") + CLIENT_BINARY + "\" --demo match --lang " + lang +
                                " --size 1280x720 --frames 60 --screenshot \"" + out + "\" 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << lang;
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load(out.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << lang;
        Picture pic;
        pic.px.assign(px, px + static_cast<std::size_t>(w) * h * 4);
        pic.w = w;
        pic.h = h;
        stbi_image_free(px);
        const bool rtl = std::string(lang) == "frs";
        const Rgb felt = pic.mean(w * 0.5, h * 0.75);
        EXPECT_GT(felt.g, felt.r + 40) << lang << ": the felt";
        // The spin button's light face in the trailing top corner.
        const double m = 47;
        EXPECT_GT(pic.mean(rtl ? m - 15 : w - m - 15, m + 15, 2).sum(), 450) << lang;
    }
    const std::string bad = std::string("\"") + CLIENT_BINARY + "\" --demo match --lang xx --frames 1 2>/dev/null";
    const int rc = std::system(bad.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
}
} // namespace
