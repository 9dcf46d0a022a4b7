#pragma once
// What the view benchmarks share: the application on a 1280 x 720 stage with
// its UI managers, the packaged pictures loaded on the hand-driven frame
// clock, frames advanced and drawn through the headless renderer, and the
// two ways a list is scrolled back and forth while the frames are timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/List.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"

namespace viewbench {

// The one scene of type S that every benchmark of an executable draws, set up on first use.
template <class S>
S& shared() {
    static S s;
    return s;
}

// Moves the frame clock on by `frames` frames of a 60 Hz display, drawing nothing.
inline void advance(int frames) {
    for (int i = 0; i < frames; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

// The application sized for a 1280 x 720 stage with its UI managers installed, and that stage.
inline std::shared_ptr<platform::Stage> startApp() {
    App::onStageResized(1280, 720);
    UIManagers::install(App::_I_());
    return platform::Stage::create(1280, 720);
}

// Loads the packaged folders, advancing the clock until they are in or `most` frames have passed.
inline void loadFolders(std::vector<std::string> folders, int most) {
    App& app = App::_I_();
    bool done = false;
    app.assets->enqueue(std::move(folders));
    app.assets->loadQueue([&](double r) { done = r >= 1; });
    for (int i = 0; i < most && !done; ++i) advance(1);
}

// Opens the screen T on the screen controller and gives it.
template <class T>
std::shared_ptr<T> openScreen() {
    ScreenController::instance()->open<T>();
    return std::dynamic_pointer_cast<T>(ScreenController::instance()->getCurrentScreen());
}

// The folders a view of avatars and prices loads.
inline std::vector<std::string> avatarFolders() {
    return {"assets-preload", "assets/ui", "assets/hud", "assets/avatars", "assets/currency", "assets/shop", "assets-en"};
}

// How many of the named pictures the packaged folders did not give (0: none stands in for a missing one).
inline int missingPictures(std::initializer_list<const char*> names) {
    int missing = 0;
    for (const char* name : names)
        if (!App::_I_().assets->getTexture(name)) ++missing;
    return missing;
}

// Times frames: each iteration `move` changes the view, then the clock advances
// one frame and the stage is drawn. Gives the most draw calls of any frame.
template <class Move>
int timeFrames(benchmark::State& state, platform::Stage& stage, Move move) {
    int most = 0;
    for (auto _ : state) {
        move();
        advance(1);
        stage.renderFrame();
        most = std::max(most, stage.drawCalls());
    }
    return most;
}

// A screen's world: the application in English, the stage with the screen,
// popup and overlay layers, and the packaged folders loaded.
struct Scene {
    Scene(std::vector<std::string> folders, int loadFrames) : stage(startApp()) {
        App::_I_().languages->language(1);
        layers = UIManagers::addLayers(App::_I_(), *stage);
        loadFolders(std::move(folders), loadFrames);
    }
    // The clock advanced `frames` frames, then one frame drawn.
    void settle(int frames) {
        advance(frames);
        stage->renderFrame();
    }
    // One frame: the clock advanced and the stage drawn.
    void frame() { settle(1); }
    template <class Move>
    int timeFrames(benchmark::State& state, Move move) {
        return viewbench::timeFrames(state, *stage, move);
    }
    std::shared_ptr<platform::Stage> stage;
    UIManagers::Layers layers;
};

// Over the list's whole length and back in 240 frames, a step each call.
struct Sweep {
    void next(platform::List& list) {
        const float max = list.maxVerticalScrollPosition();
        const float phase = static_cast<float>(t++ % 240) / 240.f;
        list.setVerticalScrollPosition(max * (phase < 0.5f ? 2 * phase : 2 - 2 * phase));
    }
    int t = 0;
};

// `step` pixels each call (a row's height), turning back at either end.
struct Steps {
    Steps(platform::List& list, float step) : max(list.maxVerticalScrollPosition()), step(step) {}
    void next(platform::List& list) {
        pos += step;
        if (pos > max || pos < 0) {
            step = -step;
            pos += 2 * step;
        }
        list.setVerticalScrollPosition(pos);
    }
    float max, pos = 0, step;
};

} // namespace viewbench
