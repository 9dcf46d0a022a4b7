#pragma once
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "billiard/match/MatchHarness.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/runtime/AppFolders.h"
#include "support/TestDirs.h"

// Pictures of sizes chosen for the arithmetic of the tests (the packaged
// artwork may change size without breaking them), loaded into the
// application's asset manager; an application on a stage of the given size;
// a real headless match on its own frame clock.
namespace aimtest {

struct Picture {
    int w, h;
};

// The bar is 56 wide: the cue travels 50 units at full power, so a drag of
// one unit is exactly 0.02 of it.
inline const std::map<std::string, Picture>& pictures() {
    static const std::map<std::string, Picture> p = {
        {"powerbar_bg", {56, 20}},        {"cue-1", {100, 6}},
        {"cue-7", {120, 6}},              {"cue-0", {90, 6}},              {"precise-roller-bg", {41, 356}},
        {"precise-roller-item", {32, 32}}, {"precise-roller-shadow", {33, 348}},
        {"spin-bg", {200, 200}},          {"spin-dot", {20, 20}},
        {"spin-bg-small", {72, 72}},      {"spin-dot-small", {14, 14}},
        {"aimmarker-line", {8, 8}},       {"aimmarker-ball", {32, 32}},
        {"wrong", {32, 32}},              {"ball-drag-circle", {58, 58}},
        {"ball-drag-arrow", {16, 10}},    {"side-pocket-target", {64, 64}},
        {"middle-pocket-target", {56, 56}},
    };
    return p;
}

inline std::filesystem::path packagedDir() {
    static const std::filesystem::path dir = [] {
        auto d = testdirs::processDir() / "aim-packaged";
        std::filesystem::create_directories(d / "aimtest");
        for (const auto& [name, size] : pictures()) {
            std::vector<unsigned char> px(static_cast<std::size_t>(size.w * size.h * 4), 255);
            const auto file = (d / "aimtest" / (name + ".png")).string();
            stbi_write_png(file.c_str(), size.w, size.h, 4, px.data(), size.w * 4);
        }
        return d;
    }();
    return dir;
}

} // namespace aimtest

class AimingTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // A fresh application on a stage of w x h with the test pictures.
    void makeApp(double w = 1280, double h = 720, int language = 1) {
        App::destroyInstance();
        platform::FrameClock::main().purge();
        App::onStageResized(w, h);
        platform::AppFolders::setPackagedDir(aimtest::packagedDir());
        App& app = App::_I_();
        app.languages->language(language);
        bool loaded = false;
        app.assets->enqueue(PackagedFile::of("aimtest"));
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) platform::FrameClock::main().advanceTime(FRAME);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(app.assets->getTextureNames().size(), aimtest::pictures().size());
    }
    void SetUp() override { makeApp(); }
    void TearDown() override {
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::AppFolders::reset();
        App::onStageResized(1280, 720);
    }
    static double pictureW(const std::string& n) { return aimtest::pictures().at(n).w; }
    static double pictureH(const std::string& n) { return aimtest::pictures().at(n).h; }
};

// A hard break on one ball with no foul: player 1 then plays on an open table.
inline void playBreak(MatchHarness& m) {
    m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
    m.tapAndShoot(3, 0, 0.9);
    ASSERT_EQ(m.foul(), -2);
    ASSERT_TRUE(m.phase().isAiming());
    ASSERT_FALSE(m.game->rules->turnType().isBreaking());
}
