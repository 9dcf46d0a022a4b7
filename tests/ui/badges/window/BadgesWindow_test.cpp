// The player badges drawn by the GL renderer in both directions, probed by
// pixel; each frame is kept as a PNG in the test artefacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/badges/window/WindowScene.h"

#include "lang/LanguageManager.h"
#include "ui/UIManagers.h"
#include "ui/badges/CupsComponent.h"
#include "ui/badges/LevelComponent.h"
#include "ui/badges/SmallCupsComponent.h"

namespace {

// The trophy's gold (#ffd54a) and the plate's dark blue.
bool golden(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 140; }

class BadgesWindow : public WindowScene {
protected:
    BadgesWindow() : WindowScene(640, 360, 0x1B3A4B) {}
    void SetUp() override {
        WindowScene::SetUp();
        if (!runtime || !runtime->ok()) return;
        App::onStageResized(W, H);
        App& app = App::_I_();
        app.languages->language(GetParam());
        UIManagers::install(app);
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/pprofile", "assets/tournaments"});
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) runtime->step(1.0 / 60);
        ASSERT_TRUE(loaded);
    }
};

TEST_P(BadgesWindow, CupsSmallCupsAndLevelDrawOnTheirSides) {
    if (!runtime) return;
    const bool rtl = this->rtl();
    auto cups = CupsComponent::create("1520");
    cups->setPosition(40, 40);
    stage->addChild(cups);
    auto standard = SmallCupsComponent::create();
    standard->setPosition(300, 60);
    standard->setScale(2);
    standard->updateData("250");
    standard->setCupsTFVisible();
    stage->addChild(standard);
    auto ingame = SmallCupsComponent::create(true);
    ingame->setPosition(300, 160);
    ingame->setScale(2);
    ingame->updateData("87");
    stage->addChild(ingame);
    auto level = LevelComponent::create(12);
    level->setPosition(540, 60);
    level->setScale(2);
    stage->addChild(level);
    snapshot(rtl ? "badges-rtl" : "badges-ltr");

    // The small cup icons stand at the badges' leading ends.
    const float standardCup = 300 + 2 * (rtl ? 112 - 23 : 23);
    const float ingameCup = 300 + 2 * (rtl ? 94 - 16 : 16);
    EXPECT_TRUE(golden(at(standardCup, 60 + 2 * 19 - 4))) << "standard cup icon";
    EXPECT_TRUE(golden(at(ingameCup, 160 + 2 * 19 - 4))) << "in-game cup icon";
    // Where the cup is not, the plate shows the background through its dark tint.
    const float standardFar = 300 + 2 * (rtl ? 23 : 112 - 23);
    EXPECT_FALSE(golden(at(standardFar, 60 + 2 * 19 - 4)));
    // The large cup is not mirrored: its trophy stands at the same place in both.
    EXPECT_TRUE(golden(at(40 + 94, 40 + 40)));
    // The number's yellow lies in the plate under the trophy.
    bool yellowText = false;
    for (int x = 40 + 60; x < 40 + 130 && !yellowText; ++x)
        for (int y = 40 + 128; y < 40 + 158 && !yellowText; ++y) {
            const Rgb c = at(static_cast<float>(x), static_cast<float>(y));
            yellowText = c.r > 200 && c.g > 150 && c.b < 60;
        }
    EXPECT_TRUE(yellowText) << "the cups number";
}

INSTANTIATE_TEST_SUITE_P(Badges, BadgesWindow, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 2 ? "Farsi" : "English"); });

}  // namespace
