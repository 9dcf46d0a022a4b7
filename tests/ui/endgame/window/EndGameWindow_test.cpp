// The post-match sequence drawn by the GL renderer in both directions: the
// result of a win and a loss, the box dropping, opened with its shard cards,
// the gold card, the level-up and the expired-cue banner. Every frame probed
// is kept as a PNG in the test artefacts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/TestWindow.h"

#include "App.h"
#include "data/remote/ServerUtils.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/GlyphAtlas.h"
#include "ui/endgame/BoxAward.h"
#include "ui/endgame/EndGameDemo.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/popups/PopupController.h"

namespace {

constexpr int W = 1280, H = 720;

struct Rgb {
    int r, g, b;
    int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Scene {
public:
    Scene(int language, const std::string& step) : runtime(testWindowOptions(W, H)) {
        if (!runtime.ok()) return;
        // Glyph pages of an earlier window's context are gone with it.
        platform::GlyphAtlas::instance().clear();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        stage = platform::Stage::create(W, H, 0x10151c);
        stage->attach(runtime);
        demo = EndGameDemo::start(stage, language, step);
        for (int i = 0; i < 900 && !demo->ready(); ++i) runtime.step(1.0 / 60);
        prefix = std::string(language == 2 ? "frs" : "en") + "-";
    }
    ~Scene() {
        demo.reset();
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.step(1.0 / 60);
    }
    void snapshot(const std::string& name) {
        frames(1);
        int w = 0, h = 0;
        px = runtime.readPixels(w, h);
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/endgame-" + prefix + name + ".png");
    }
    Rgb at(int x, int y) const {
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
        return {c[0], c[1], c[2]};
    }
    void tap(float x, float y) {
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    }
    std::shared_ptr<BoxAward> box() const {
        for (auto& w : PopupController::instance()->stack())
            if (auto b = std::dynamic_pointer_cast<BoxAward>(w->popup())) return b;
        return nullptr;
    }
    platform::Runtime runtime;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<EndGameDemo> demo;
    std::vector<std::uint8_t> px;
    std::string prefix;
};

class EndGameWindow : public ::testing::TestWithParam<int> {};

TEST_P(EndGameWindow, AWinWalksFromTheResultThroughTheBoxToTheBanner) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam(), "win");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    ASSERT_TRUE(s.demo->ready());
    s.frames(150);
    s.snapshot("win");
    const Rgb corner = s.at(300, 150), edge = s.at(10, 360), bottom = s.at(640, 700);
    // The result's light wall leaves the green table in view.
    EXPECT_GT(corner.g, corner.r + 20);
    s.demo->backKey();
    s.frames(30);
    s.snapshot("box-dropping");
    ASSERT_TRUE(s.box());
    EXPECT_EQ(s.box()->state(), BoxAward::State::Dropping);
    // The box's teal wall darkens the table.
    const Rgb teal = s.at(10, 360);
    EXPECT_GT(teal.b, teal.r + 40);
    EXPECT_GT(edge.distance(teal), 40);
    s.frames(30);
    s.tap(640, 360);
    s.frames(60 + 3 * 32 + 10);
    ASSERT_EQ(s.box()->shardAwards().size(), 3u);
    s.snapshot("box-shards");
    // The first card stands at the top edge, over the wall.
    EXPECT_GT(teal.distance(s.at(640, 100)), 40);
    s.tap(640, 360);
    s.frames(100);
    ASSERT_TRUE(s.box()->goldAward());
    s.snapshot("box-gold");
    EXPECT_GT(teal.distance(s.at(640, 330)), 40) << "the gold card stands in the middle";
    s.tap(640, 360);
    s.frames(60);
    s.snapshot("levelup");
    EXPECT_GT(s.at(640, 360).distance(teal), 40) << "the star in the middle";
    s.tap(640, 360);
    s.frames(45);
    s.snapshot("banner");
    EXPECT_GT(s.at(640, 690).distance(bottom), 30) << "the banner rests on the bottom edge";
    EXPECT_EQ(App::_I_().endGame->stage(), EndGameManager::Stage::ReadyToLeave);
    s.demo->backKey();
    s.frames(2);
    s.snapshot("left");
    EXPECT_EQ(App::_I_().endGame->stage(), EndGameManager::Stage::Left);
    EXPECT_GT(s.at(640, 690).distance(bottom), 30) << "the banner stays after the exit";
}

TEST_P(EndGameWindow, ALossShowsTheLoserAndTheCupsLost) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam(), "loss");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    ASSERT_TRUE(s.demo->ready());
    s.frames(150);
    s.snapshot("loss");
    // The loss glow is not tinted green: the middle of it is not green-led.
    const Rgb glow = s.at(640, 240);
    EXPECT_LT(glow.g - glow.r, 60);
    // The cups lost stand in red on the badge's plate.
    int red = 0;
    for (int y = 528; y < 558; ++y)
        for (int x = 600; x < 680; ++x) {
            const Rgb c = s.at(x, y);
            if (c.r > 150 && c.g < 80) ++red;
        }
    EXPECT_GT(red, 40);
}

INSTANTIATE_TEST_SUITE_P(Directions, EndGameWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("RightToLeft") : std::string("LeftToRight");
                         });

} // namespace
