/*
 * Checks the runtime's frame loop, its command-line options, the storage folder setting and the
 * test for openable links, without needing a window. The runtime tests register handlers that
 * write to local logs or counters, advance time by calling step with a fixed number of seconds,
 * then compare what was recorded. The frame clock and the storage folder are shared by the whole
 * process, so tests that touch them undo their change before they end. The option and link tests
 * are tables of inputs with the expected verdict.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Links.h"
#include "platform/runtime/Runtime.h"
#include "support/TestDirs.h"

using platform::Runtime;
using platform::RuntimeOptions;

namespace {
RuntimeOptions headless() {
    RuntimeOptions o;
    o.headless = true;
    return o;
}
} // namespace

TEST(Runtime, HeadlessStepRunsHandlersThenTheFrameClockInOrder) {
    Runtime rt(headless());
    ASSERT_TRUE(rt.ok());
    EXPECT_EQ(Runtime::current(), &rt);
    std::vector<std::string> log;
    rt.addFrameHandler([&](double) { log.push_back("frame"); });
    // The clock outlives this test while the lambda holds a reference to the local log, so the
    // member has to be removed before the test returns.
    auto clockMember = platform::FrameClock::main().addFunction([&](double) { log.push_back("clock"); });
    rt.addRenderHandler([&] { log.push_back("render"); });
    rt.step(1.0 / 60);
    rt.step(1.0 / 60);
    platform::FrameClock::main().remove(clockMember);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "clock", "render", "frame", "clock", "render"}));
    EXPECT_EQ(rt.frameCount(), 2u);
    // Two steps of 1/60 s add up to 33.33 ms, which is 1000/30.
    EXPECT_NEAR(rt.millis(), 1000.0 / 30, 1e-9);  // frame time, not wall time
}

TEST(Runtime, BackgroundStopsRenderingAndNotifies) {
    Runtime rt(headless());
    std::vector<std::string> log;
    rt.addActivityHandler([&](bool fg) { log.push_back(fg ? "fg" : "bg"); });
    rt.addRenderHandler([&] { log.push_back("render"); });
    rt.addBackgroundFrameHandler([&](double) { log.push_back("bgframe"); });
    rt.setForeground(false);
    rt.setForeground(false);  // no second notice
    // In the background this step reaches the background handler and not the render handler; the
    // step after the return to the foreground does the reverse.
    rt.step(0.1);
    rt.setForeground(true);
    rt.step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"bg", "bgframe", "fg", "render"}));
}

TEST(Runtime, BackKeyGoesToTheOneHandlerAndHandlersRemoveByHandle) {
    Runtime rt(headless());
    int back = 0, frames = 0;
    rt.pressBackKey();  // none set: nothing happens
    rt.setBackKeyHandler([&] { ++back; });
    rt.pressBackKey();
    EXPECT_EQ(back, 1);
    auto h = rt.addFrameHandler([&](double) { ++frames; });
    rt.step(0.016);
    // The second step must leave the counter at 1, which shows that the handle took the handler
    // out.
    rt.removeHandler(h);
    rt.step(0.016);
    EXPECT_EQ(frames, 1);
    int resized = 0;
    rt.addResizeHandler([&](int w, int hgt) { resized = w * hgt; });
    rt.resize(640, 480);
    EXPECT_EQ(resized, 640 * 480);
    EXPECT_EQ(rt.width(), 640);
}

// With --draw-every N only one frame in N draws; every frame still runs its
// handlers and the clock, and a frame asked to redraw always draws.
TEST(Runtime, DrawEveryNFramesRunsEveryFrameButDrawsOneInN) {
    RuntimeOptions o = headless();
    o.drawEvery = 3;
    Runtime rt(o);
    int frames = 0, ticks = 0;
    std::vector<std::uint64_t> drawn, unchanged;
    rt.addFrameHandler([&](double) { ++frames; });
    auto clockMember = platform::FrameClock::main().addFunction([&](double) { ++ticks; });
    // The count already includes the frame being drawn, so the first draw records 1, not 0.
    rt.addRenderHandler([&] { drawn.push_back(rt.frameCount()); });
    for (int i = 0; i < 7; ++i) {
        // The loop index starts at 0, so the request made at i == 4 comes just before the fifth
        // step.
        if (i == 4) rt.requestRedraw();  // frame 5, as a screenshot asks
        rt.step(1.0 / 60);
        if (rt.frameWasUnchanged()) unchanged.push_back(rt.frameCount());
    }
    platform::FrameClock::main().remove(clockMember);
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(ticks, 7);
    // The first frame draws too: the window has no picture yet.
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{1, 3, 5, 6}));
    // With N = 3, frames 3 and 6 draw by count, 1 as the first and 5 on request. Frame 6 still
    // draws right after 5, so a requested draw does not restart the count.
    EXPECT_EQ(unchanged, (std::vector<std::uint64_t>{2, 4, 7}));
    // Frames that draw nothing still advance time: seven steps give about 116.67 ms.
    EXPECT_NEAR(rt.millis(), 7000.0 / 60, 1e-9);
}

TEST(RuntimeOptions, ParsesKnownOptionsAndKeepsTheRest) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // -1 stands for no frame limit, the value expected when --frames is absent.
        long frames;
        std::string shot;
        int drawEvery = 1;
    };
    const Case cases[] = {
        {{"--frames", "120", "--screenshot", "f.png"}, true, 120, "f.png"},
        {{"--demo", "x"}, true, -1, ""},
        {{"--frames"}, false, -1, ""},
        {{"--frames", "-3"}, false, -1, ""},
        {{"--frames", "12x"}, false, -1, ""},
        {{"--size", "10x10"}, false, -1, ""},
        {{"--size", "640x480px"}, false, -1, ""},
        {{"--frames", ""}, false, -1, ""},
        {{"--frames", "99999999999999999999999"}, false, -1, ""},
        {{"--screenshot", ""}, false, -1, ""},
        {{"--draw-every", "0"}, false, -1, ""},
        {{"--draw-every", "1001"}, false, -1, ""},
        {{"--draw-every", "4x"}, false, -1, ""},
        {{"--draw-every"}, false, -1, ""},
        {{"--draw-every", "4"}, true, -1, "", 4},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage = {"client"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of storage, so storage must be complete before this
        // loop and stay unchanged until parse returns.
        for (auto& s : storage) argv.push_back(s.data());
        RuntimeOptions o;
        std::string err;
        EXPECT_EQ(RuntimeOptions::parse(static_cast<int>(argv.size()), argv.data(), o, err), c.ok) << storage[1];
        // A refused line only has to give a message; the options it leaves behind are not checked.
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
            continue;
        }
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.screenshot, c.shot);
        // Pacing is on only without a frame limit: 120 frames run unpaced, -1 runs paced.
        EXPECT_EQ(o.paced, c.frames < 0);
        EXPECT_EQ(o.drawEvery, c.drawEvery);
    }
}

TEST(AppFolders, StorageFolderIsCreatedOnFirstUse) {
    auto before = platform::AppFolders::storageDir();
    auto dir = testdirs::fresh("folders") / "deep";
    platform::AppFolders::setStorageDir(dir);
    // This must come before the next call to storageDir, because reading the folder is what
    // creates it; setting it does not.
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(platform::AppFolders::storageDir(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir.parent_path());
    platform::AppFolders::setStorageDir(before);
}

TEST(Links, RefusesWhatIsNotAnAddress) {
    struct Case { const char* url; bool ok; };
    // Schemes other than web ones can pass, as the bazaar row shows, but a leading dash, a space
    // before the scheme, a line break or a scheme starting with a digit fails.
    const Case cases[] = {
        {"https://example.org/page?a=1&b=2", true},
        {"bazaar://details?id=game", true},
        {"", false},
        {"-h", false},
        {"--version https://x", false},
        {"no scheme here", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x\n--evil", false},
        {"1http://x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isOpenableLink(c.url), c.ok) << c.url;
    EXPECT_FALSE(platform::openLink("-x"));
}
