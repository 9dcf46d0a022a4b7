// The cost of a confirmation popup: opening it (its texts measured and laid
// out), one frame of its drop drawn through the headless renderer (CPU time
// and draw calls), and its whole close (the 0.75 s lift on the frame clock).
// The popup's pictures are the packaged ones, as in the game.
#include <memory>
#include <string>

#include "ViewBench.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"

namespace {

struct Scene {
    // Only a popup layer, unscaled, and only the preloaded pictures.
    Scene() : stage(viewbench::startApp()), layer(platform::Container::create()) {
        stage->addChild(layer);
        UIManagers::setLayers(App::_I_(), nullptr, layer, nullptr);
        popups = PopupController::instance();
        viewbench::loadFolders({"assets-preload"}, 600);
    }
    std::shared_ptr<ConfirmationPopup> make(int i) {
        return std::make_shared<ConfirmationPopup>("Are you sure you want to quit? (" + std::to_string(i % 100) + ")",
                                                   "Quit game?");
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> layer;
    std::shared_ptr<PopupController> popups;
};

} // namespace

static void BM_OpenConfirmation(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    int i = 0;
    for (auto _ : state) {
        s.popups->showPopupInstance(s.make(i++));
        state.PauseTiming();
        s.popups->purge();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenConfirmation)->Unit(benchmark::kMicrosecond);

static void BM_DropFrame(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    s.popups->showPopupInstance(s.make(0));
    int frame = 0;
    for (auto _ : state) {
        platform::FrameClock::main().advanceTime(1.0 / 60);
        s.stage->renderFrame();
        if (++frame == 40) {
            state.PauseTiming();
            s.popups->purge();
            s.popups->showPopupInstance(s.make(frame));
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["drawCalls"] = s.stage->drawCalls();
    s.popups->purge();
}
BENCHMARK(BM_DropFrame)->Unit(benchmark::kMicrosecond);

static void BM_Close(benchmark::State& state) {
    auto& s = viewbench::shared<Scene>();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = s.make(i++);
        s.popups->showPopupInstance(p);
        viewbench::advance(50);
        state.ResumeTiming();
        s.popups->removePopup(p);
        viewbench::advance(46);
    }
}
BENCHMARK(BM_Close)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
