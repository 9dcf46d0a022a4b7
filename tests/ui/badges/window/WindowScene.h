#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/TestWindow.h"

#include "App.h"
#include "data/remote/ServerUtils.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/GlyphAtlas.h"

struct Rgb {
    int r, g, b;
};

// A real window of W x H with a stage on it and no application yet; frames
// are stepped by hand and read back for pixel probes, each kept as a PNG.
// The test's parameter is the language (1 English, 2 Farsi).
class WindowScene : public ::testing::TestWithParam<int> {
protected:
    WindowScene(int width, int height, std::uint32_t background) : W(width), H(height), background_(background) {}
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        runtime = std::make_unique<platform::Runtime>(testWindowOptions(W, H));
        ASSERT_TRUE(runtime->ok()) << runtime->error();
        // Glyph pages of an earlier window's context are gone with it.
        platform::GlyphAtlas::instance().clear();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        stage = platform::Stage::create(static_cast<float>(W), static_cast<float>(H), background_);
        stage->attach(*runtime);
    }
    void TearDown() override {
        stage.reset();
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
        platform::AppFolders::reset();
        runtime.reset();
    }
    bool rtl() const { return GetParam() == 2; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->step(1.0 / 60);
    }
    // Draws a frame, keeps its pixels and writes it to the test artefacts.
    void snapshot(const std::string& file) {
        frames(1);
        int w = 0, h = 0;
        px = runtime->readPixels(w, h);
        runtime->writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/" + file + ".png");
    }
    Rgb at(float x, float y) const {
        const std::uint8_t* c =
            px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)) * 4;
        return {c[0], c[1], c[2]};
    }
    const int W, H;
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage;
    std::vector<std::uint8_t> px;

private:
    std::uint32_t background_;
};
