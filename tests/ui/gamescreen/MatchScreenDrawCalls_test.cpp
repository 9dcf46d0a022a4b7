// The draw calls of a whole match frame, counted by the headless renderer
// (the same walk and batching as GL, with as many texture slots): the game
// screen of `client --demo match` with the match HUD, the aim guide and the
// cue during an aiming turn after the break, and while the next shot rolls.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"
#include "ui/hud/MatchHudDemo.h"
#include "ui/hud/aiming/AimMarker.h"
#include "ui/screen/GameScreen.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;
constexpr int MOST_DRAW_CALLS = 12;

// What each call of the frame drew, for a failure message.
std::string describe(const HeadlessRenderer& r) {
    std::ostringstream out;
    for (const auto& c : r.calls()) {
        if (c.kind == HeadlessRenderer::Call::Kind::Target) continue;
        out << (c.kind == HeadlessRenderer::Call::Kind::Filter ? "filter" : "quads") << " x" << c.quads
            << " textures " << c.textureIds.size() << " blend " << static_cast<int>(c.state.blend) << " stencil "
            << static_cast<int>(c.state.stencil) << " target " << c.targetId << ":";
        for (const DisplayObject* o : c.owners)
            if (!o->name().empty()) out << ' ' << o->name();
        out << '\n';
    }
    return out.str();
}

struct DrawCase {
    const char* name;
    int language;
};

class MatchScreenDrawCalls : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override {
        AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        Log::setSink([](const std::string&) {});
    }
    void TearDown() override {
        demo.reset();
        stage.reset();
        App::destroyInstance();
        FrameClock::main().purge();
        AppFolders::reset();
        Log::setSink(nullptr);
    }
    PoolGame* game() const {
        auto s = demo ? demo->screen() : nullptr;
        return s ? s->game() : nullptr;
    }
    // Steps frames until `done` holds; false after `limit` frames.
    template <typename F>
    bool stepUntil(Runtime& runtime, F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (game() && done(*game())) return true;
            runtime.step(FRAME);
        }
        return false;
    }
    std::shared_ptr<Stage> stage;
    std::shared_ptr<MatchHudDemo> demo;
};

TEST_P(MatchScreenDrawCalls, AimingAndRollingFramesTakeAtMostTwelve) {
    RuntimeOptions o;
    o.width = 1280;
    o.height = 720;
    o.paced = false;
    o.headless = true;
    Runtime runtime(o);
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    stage = Stage::create(1280, 720, 0x10151c);
    stage->attach(runtime);
    ASSERT_NE(stage->headless(), nullptr);
    demo = MatchHudDemo::start(stage, GetParam().language);
    auto rolling = [](PoolGame& g) { return g.phase().isOngoingShot(); };
    auto aiming = [](PoolGame& g) { return !g.phase().isOngoingShot() && g.phase().isAiming(); };
    // The break, then the turn after it, a while into its aiming.
    ASSERT_TRUE(stepUntil(runtime, rolling));
    ASSERT_TRUE(stepUntil(runtime, aiming));
    for (int i = 0; i < 30; ++i) runtime.step(FRAME);
    ASSERT_TRUE(aiming(*game()));
    const auto& hud = *demo->screen();
    ASSERT_TRUE(hud.aimMarker() && hud.aimMarker()->visible()) << "the guide shows";
    EXPECT_LE(stage->drawCalls(), MOST_DRAW_CALLS) << describe(*stage->headless());
    EXPECT_GT(stage->headless()->colorBatches().size(), 1u);

    ASSERT_TRUE(stepUntil(runtime, rolling));
    for (int i = 0; i < 10; ++i) runtime.step(FRAME);
    ASSERT_TRUE(rolling(*game()));
    EXPECT_LE(stage->drawCalls(), MOST_DRAW_CALLS) << describe(*stage->headless());
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchScreenDrawCalls,
                         ::testing::Values(DrawCase{"English", 1}, DrawCase{"Farsi", 2}),
                         [](const ::testing::TestParamInfo<DrawCase>& i) { return std::string(i.param.name); });

} // namespace
