// The tutorial demo drawn by the GL renderer in both directions: the welcome,
// the aim hint and the power-bar hint with its arrow, probed by pixel; each
// frame is kept as a PNG in the test artefacts.
#include <gtest/gtest.h>

#include <string>

#include "ui/badges/window/WindowScene.h"

#include "billiard/PoolGame.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/tutorial/TutorialDemo.h"
#include "ui/tutorial/TutorialHud.h"

namespace {

bool golden(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
bool bluish(Rgb c) { return c.b > 120 && c.b > c.r + 40; }

// The demo as `client --demo tutorial` runs it, in a 1280 x 720 window.
class TutorialWindow : public WindowScene {
protected:
    TutorialWindow() : WindowScene(1280, 720, 0x000000) {}
    void SetUp() override {
        WindowScene::SetUp();
        if (!runtime || !runtime->ok()) return;
        demo = TutorialDemo::start(stage, GetParam());
        for (int i = 0; i < 900 && !demo->ready(); ++i) runtime->step(1.0 / 60);
        ASSERT_TRUE(demo->ready());
    }
    void TearDown() override {
        demo.reset();
        WindowScene::TearDown();
    }
    void shot(const std::string& step) { snapshot("tutorial-" + step + "-" + (rtl() ? "frs" : "en")); }
    platform::Rectangle box(platform::DisplayObject& o) { return o.getBounds(stage.get()); }
    void touch(platform::TouchPhase p, float x, float y) { stage->injectTouch(p, 0, x, y); }
    void tapCentre(platform::DisplayObject& o) {
        const auto b = box(o);
        touch(platform::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
        touch(platform::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
    }
    std::shared_ptr<TutorialDemo> demo;
};

TEST_P(TutorialWindow, WelcomeAimHintAndPowerBarHintOnTheirSides) {
    if (!demo) return;
    const bool rtl = this->rtl();
    const float W = static_cast<float>(this->W), H = static_cast<float>(this->H);
    auto& hud = *demo->hud();
    frames(60);
    shot("welcome");
    auto welcome = hud.welcomePopup();
    ASSERT_TRUE(welcome);
    const auto ok = box(*welcome->okButton());
    EXPECT_GT(at(ok.x + ok.width * 0.15f, ok.y + ok.height * 0.6f).g, 150) << "the green OK";

    tapCentre(*welcome->okButton());
    frames(150);
    shot("aim");
    // The back button in the leading top corner, nothing blue in the other.
    const auto back = box(*hud.backBtn());
    EXPECT_EQ(back.x + back.width / 2 < W / 2, !rtl);
    EXPECT_TRUE(bluish(at(back.x + back.width / 2, back.y + back.height * 0.8f)));
    EXPECT_FALSE(bluish(at(W - (back.x + back.width / 2), back.y + back.height * 0.8f)));
    // The bar on the leading side, the roller on the trailing one.
    const auto bar = box(*hud.powerBarHolder());
    const auto roller = box(*hud.fineAim());
    EXPECT_EQ(bar.x + bar.width / 2 < W / 2, !rtl);
    EXPECT_EQ(roller.x + roller.width / 2 > W / 2, !rtl);
    // The hint line's white letters along the top.
    const auto hint = box(*hud.header());
    int white = 0;
    for (float x = hint.x; x < hint.x + hint.width; x += 2)
        for (float y = hint.y; y < hint.y + hint.height; y += 2) {
            const Rgb c = at(x, y);
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(white, 20);

    // A drag on the table turns the cue: the power-bar hint and its arrow.
    touch(platform::TouchPhase::Began, W * 0.8f, H * 0.55f);
    frames(1);
    touch(platform::TouchPhase::Moved, W * 0.8f, H * 0.55f + 6);
    frames(1);
    touch(platform::TouchPhase::Ended, W * 0.8f, H * 0.55f + 6);
    frames(70);
    ASSERT_EQ(hud.state(), TutorialHud::State::PowerBarHint);
    shot("powerbar");
    ASSERT_TRUE(hud.powerbarArrow());
    const auto arrow = box(*hud.powerbarArrow());
    EXPECT_TRUE(golden(at(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2))) << "the arrow";
    EXPECT_EQ(arrow.x + arrow.width / 2 < W / 2, !rtl) << "beside the bar";
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialWindow, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 2 ? "Farsi" : "English"); });

}  // namespace
