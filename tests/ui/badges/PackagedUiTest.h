#pragma once
#include <string>

#include "ui/UiFixture.h"

#include "platform/runtime/AppFolders.h"

// The toolkit's application with the packaged interface pictures loaded, so
// the badges are measured on their real artwork.
class PackagedUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/pprofile", "assets/tournaments", "assets/shop", "assets/hud", "assets/aim", "assets/cues", "assets/spin", "assets-en"});
        bool loaded = false;
        assets.loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        UiTest::TearDown();
        platform::AppFolders::reset();
    }
    // The centre of an object's box in another object's space.
    static platform::Point centreIn(platform::DisplayObject& o, platform::DisplayObject* space) {
        const auto b = o.getBounds(space);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // The horizontal middle of a label's written text, in `space`.
    static float textMiddle(MyLabel& label, platform::DisplayObject* space) {
        label.validate();
        auto& tf = *label.textRenderer();
        const auto& line = tf.layout().lines().at(0);
        const auto b = tf.getBounds(space);
        const float scale = b.width / tf.width();
        return b.x + (line.x + line.width / 2) * scale;
    }
};
