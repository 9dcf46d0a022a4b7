/*
 * Shows the language choice screen on the fixture's stage and checks where its two buttons stand,
 * when it takes the back key, and that a tap both sets and stores the language before the callback
 * is counted. The buttons arrive some frames after the screen is added, so both tests step the
 * clock before touching them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "data/local/UserPreferences.h"
#include "ui/screen/ChooseLanguageScreen.h"

namespace {

class ChooseLanguageScreenTest : public UiTest {
protected:
    std::shared_ptr<ChooseLanguageScreen> show() {
        auto screen = ChooseLanguageScreen::create([this] { ++selected; });
        stage->addChild(screen);
        // Stops at the frame that brings the button, or after 10 frames, so a screen that does not
        // load fails an assertion in the test instead of looping for ever.
        for (int i = 0; i < 10 && !screen->englishButton(); ++i) run(1.0 / 60);
        return screen;
    }
    int selected = 0;
};

TEST_F(ChooseLanguageScreenTest, EnglishAboveFarsiCentredAroundTheMiddleAndTheBackKeyOnlyOnceLoaded) {
    auto screen = ChooseLanguageScreen::create([this] { ++selected; });
    stage->addChild(screen);
    EXPECT_FALSE(screen->handlesBackKey());
    EXPECT_EQ(screens->backHandlerCount(), 0u);
    for (int i = 0; i < 10 && !screen->englishButton(); ++i) run(1.0 / 60);
    ASSERT_TRUE(screen->englishButton());
    const auto en = screen->englishButton()->getBounds(stage.get());
    const auto fa = screen->farsiButton()->getBounds(stage.get());
    EXPECT_NEAR(en.x + en.width / 2, 640, 1);
    EXPECT_NEAR(fa.x + fa.width / 2, 640, 1);
    // English ends at y 260 and Farsi starts at 460, 100 to either side of the middle at 360.
    EXPECT_NEAR(en.y + en.height, 360 - 100, 1);
    EXPECT_NEAR(fa.y, 360 + 100, 1);
    EXPECT_EQ(screens->backHandlerCount(), 1u);
    back();
    EXPECT_EQ(quits, 1);
    screen->removeFromParent(true);
    EXPECT_EQ(screens->backHandlerCount(), 0u);
}

TEST_F(ChooseLanguageScreenTest, EachButtonAppliesItsLanguageThenCallsBack) {
    // With 2 first, the pass for 1 has to change the language back instead of finding it already
    // set.
    for (int lang : {2, 1}) {
        auto screen = show();
        ASSERT_TRUE(screen->englishButton());
        tap(lang == 2 ? *screen->farsiButton() : *screen->englishButton());
        EXPECT_EQ(App::_I_().languages->language(), lang);
        EXPECT_EQ(App::_I_().preferences->language(), lang);
        screen->removeFromParent(true);
    }
    EXPECT_EQ(selected, 2);
}

} // namespace
