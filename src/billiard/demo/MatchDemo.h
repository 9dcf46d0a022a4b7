#pragma once
#include <memory>

#include "billiard/PoolGame.h"
#include "platform/anim/FrameClock.h"

class AdvancedAssetManager;
namespace platform {
class Container;
class Stage;
}

// The scene behind `client --demo match`: a seeded eight-ball match on the
// device between two scripted players, drawn with the packaged pictures and
// followed by the ball-return rack; when it is over a new one starts with the
// next seed. Everything moves on the given frame clock, one shot after the
// other, so a run of N frames always shows the same table.
class MatchDemo {
public:
    // `orientation`: +1 left to right, -1 right to left (table mirrored).
    MatchDemo(platform::Stage& stage, int orientation, double seed = 1,
              platform::FrameClock& clock = platform::FrameClock::main());
    ~MatchDemo();
    MatchDemo(const MatchDemo&) = delete;
    MatchDemo& operator=(const MatchDemo&) = delete;

    // The running match (null while the pictures load).
    PoolGame* game() const { return game_.get(); }
    int matchesPlayed() const { return matches_; }
    int shots() const { return shots_; }
    // The scripted player's shot for the turn on the table: the legal ball
    // and pocket with the straightest cut (the break at the rack's apex),
    // with seeded noise; `draws` counts the random draws taken so far.
    static void playScriptedShot(PoolGame& game, double seed, double& draws);
    // Only turns the player on turn toward that shot; gives its power (0..1).
    static double aimScriptedShot(PoolGame& game, double seed, double& draws);
    // That shot, worked out but not taken: the cue's angle in radians, the
    // power (0..1), the ball and the pocket it goes for (-1 for both on the
    // break and when no legal ball is left). With `onlyPocket` set, only that
    // pocket is considered.
    struct ScriptedShot {
        double angle = 0, power = 0.5;
        int ball = -1, pocket = -1;
    };
    static ScriptedShot planScriptedShot(const PoolGame& game, double seed, double& draws, int onlyPocket = -1);
    // Calls the pocket nearest the eight.
    static void callScriptedPocket(PoolGame& game);

    // Pixels per table unit and the table centre on the stage.
    double scale() const { return scale_; }
    double centreX() const { return cx_; }
    double centreY() const { return cy_; }

private:
    void onLoaded();
    void startMatch();
    void frame();
    void takeShot();
    void layout();

    platform::Stage& stage_;
    int orientation_;
    double seed_;
    platform::FrameClock& clock_;
    std::shared_ptr<AdvancedAssetManager> assets_;
    std::unique_ptr<PoolGame> game_;
    platform::ClockHandle frameHandle_ = 0;
    int waitFrames_ = 0;
    int overFrames_ = 0;
    int matches_ = 0;
    int shots_ = 0;
    double draws_ = 0;
    double scale_ = 100, cx_ = 0, cy_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
