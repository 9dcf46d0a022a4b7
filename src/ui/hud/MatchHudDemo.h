#pragma once
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"

class GameScreen;

// The scene behind `client --demo match`: the application's toolkit on the
// stage and a seeded match between two scripted players on this device,
// played on the game screen with the match HUD, its aim guide and cue. Each
// player looks at the table for a while before shooting, so a run of N frames
// always shows the same table; a finished match is followed by the next seed.
// Preferences live in memory only.
class MatchHudDemo : public std::enable_shared_from_this<MatchHudDemo> {
public:
    static constexpr int AIM_FRAMES = 90;
    // `language`: 1 English, 2 Farsi. `step` "menu": the first turn opens the
    // in-game menu and waits with it open.
    static std::shared_ptr<MatchHudDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                               double seed = 1, const std::string& step = "");
    ~MatchHudDemo();
    // Runs the application's back key.
    void backKey();
    // The game screen now shown, or null.
    std::shared_ptr<GameScreen> screen() const;
    int matchesStarted() const { return matches_; }
    int shots() const { return shots_; }

private:
    void openMatch();
    void frame();
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Container> screens_, popups_, overlay_;
    double seed_ = 1;
    double draws_ = 0;
    int matches_ = 0, shots_ = 0, waitFrames_ = 0;
    platform::ClockHandle frameHandle_ = 0;
    bool ready_ = false;
    std::string step_;
};
