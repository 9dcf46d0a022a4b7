/*
 * Runs scripted eight-ball matches one after another on a frame clock. Once the pictures are
 * loaded, the first match starts and one frame function takes over: it waits, plays a shot, calls
 * a pocket or, some time after a finished match, builds the next. A shot goes through three static
 * steps, planning, turning the controller and playing, and a caller may stop after either of the
 * first two. The noise comes from a seed and a draw counter, so changing the number or order of
 * draws changes the shots that follow.
 */
#include "billiard/demo/MatchDemo.h"

#include <algorithm>
#include <cmath>

#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/ui/PoolRack.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Stage.h"
#include "utils/PseudoRandom.h"

namespace {
constexpr double PI = 3.141592653589793;
// Frames a player looks at the table before shooting.
constexpr int AIM_FRAMES = 45;
// Frames the finished table stays before the next match.
constexpr int OVER_FRAMES = 240;
} // namespace

MatchDemo::MatchDemo(platform::Stage& stage, int orientation, double seed, platform::FrameClock& clock)
    : stage_(stage), orientation_(orientation < 0 ? -1 : 1), seed_(seed), clock_(clock) {
    assets_ = std::make_shared<AdvancedAssetManager>(1, false, stage.stageHeight());
    assets_->setClock(clock_);
    for (const char* folder : {"assets/table", "assets/ball-diffuse", "assets/ball-extra"})
        assets_->enqueue(PackagedFile::of(folder));
    // The loader may report after this object is gone, so the callback holds a weak reference to
    // life_ and tests it before touching any member.
    std::weak_ptr<int> alive = life_;
    assets_->loadQueue([this, alive](double ratio) {
        if (!alive.expired() && ratio >= 1) onLoaded();
    });
}

MatchDemo::~MatchDemo() {
    // Dropping life_ first disarms the load callback, and the frame function is removed before the
    // game it uses is destroyed.
    life_.reset();
    if (frameHandle_) clock_.remove(frameHandle_);
    game_.reset();
    if (assets_) assets_->dispose();
}

void MatchDemo::onLoaded() {
    // A second report of completed loading would otherwise restart the match and add another frame
    // function.
    if (game_) return;
    startMatch();
    frameHandle_ = clock_.addFunction([this](double) { frame(); }, life_);
}

void MatchDemo::startMatch() {
    if (game_) game_->dispose();
    game_.reset();
    // The shared seed is set before the new game is built, and matches_ rises only at the end:
    // with seed_ 1 the first match uses 1 here, while its shots are planned with 2.
    PseudoRandom::HACK_SEED = seed_ + matches_;
    draws_ = 0;
    auto prefs = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    prefs->setTutorialModeOn(false);
    PoolGameServices s;
    s.preferences = prefs;
    s.drawing = WorldDrawing::create(assets_, orientation_, &clock_);
    const int d = orientation_;
    s.makeRack = [d](PoolGame& g) { return std::make_shared<PoolRack>(g, d); };
    game_ = std::make_unique<PoolGame>(s, clock_);
    PoolGameInitParams params;
    params.player1->userData = std::make_shared<PublicUserDataModel>();
    params.player2->userData = std::make_shared<PublicUserDataModel>();
    game_->initialize(params);
    stage_.addChild(game_->world->display());
    layout();
    game_->startGame();
    waitFrames_ = 0;
    overFrames_ = 0;
    ++matches_;
}

void MatchDemo::layout() {
    PoolWorld& w = *game_->world;
    // The table and the rack together fill the stage, with a margin.
    const platform::Rectangle b = w.table().graphic()->getBounds(w.table().graphic().get());
    const double sw = stage_.stageWidth(), sh = stage_.stageHeight();
    // The bounds count as pixels at 95 per table unit. For bounds of 1000 by 500 on a stage of
    // 1200 by 800 the ratios are 1.152 and 1.504; the smaller one fits both ways and gives a scale
    // of 109.44.
    scale_ = 95 * std::min(sw * 0.96 / b.width, sh * 0.94 / b.height);
    const double k = scale_ / 95;
    cx_ = std::round(sw / 2 - (b.x + b.width / 2) * k);
    cy_ = std::round(sh / 2 - (b.y + b.height / 2) * k);
    w.setGraphicScaleFactor(scale_);
    w.setPosition(cx_, cy_);
}

void MatchDemo::frame() {
    if (!game_) return;
    const PoolGamePhase& phase = game_->phase();
    if (phase.isGameOver()) {
        if (++overFrames_ >= OVER_FRAMES) startMatch();
        return;
    }
    if (phase.isPocketSelect()) {
        callScriptedPocket(*game_);
        return;
    }
    // Moving balls restart the count, so the table has to be at rest again before the 45 aiming
    // frames begin.
    if (!phase.isAiming() || !game_->world->isWorldAsleep()) {
        waitFrames_ = 0;
        return;
    }
    if (++waitFrames_ < AIM_FRAMES) return;
    waitFrames_ = 0;
    takeShot();
}

void MatchDemo::takeShot() {
    playScriptedShot(*game_, seed_ + matches_, draws_);
    ++shots_;
}

void MatchDemo::callScriptedPocket(PoolGame& game) {
    const Ball& eight = game.ball(8);
    game.onPocketSelected(static_cast<int>(game.world->table().getClosestPocket(eight.x(), eight.y()).index));
}

void MatchDemo::playScriptedShot(PoolGame& g, double seed, double& draws) {
    const double power = aimScriptedShot(g, seed, draws);
    PlayerController& ctrl = g.currentPlayer().ctrl();
    // The angle is read back from the controller, so aiming has to come first. The power is cut to
    // a whole number: 0.5 gives 499.
    ctrl.forcePlayShot(ctrl.selectedAngle(), static_cast<int>(power * 999), platform::Vec2(0, 0));
}

double MatchDemo::aimScriptedShot(PoolGame& g, double seed, double& draws) {
    const ScriptedShot shot = planScriptedShot(g, seed, draws);
    PlayerController& ctrl = g.currentPlayer().ctrl();
    ctrl.forceSetAngleRadians(shot.angle);
    return shot.power;
}

MatchDemo::ScriptedShot MatchDemo::planScriptedShot(const PoolGame& g, double seed, double& draws, int onlyPocket) {
    const Ball& cue = g.ball(0);
    const double R = cue.radius();
    // The input depends on the seed and the running count alone: seed 2 with draws at 0 gives 2 *
    // 7919 + 1 = 15839.
    auto next = [seed, &draws] { return PseudoRandom::makeNormal(seed * 7919 + ++draws); };
    ScriptedShot shot;
    // Without a candidate the target stays one unit along +x, so the angle ends up near 0 and the
    // power keeps its default of 0.5.
    double tx = cue.x() + 1, ty = cue.y();
    if (g.rules->turnType().isBreaking()) {
        tx = g.ball(1).x();
        ty = g.ball(1).y() + (next() - 0.5) * 0.06;
        shot.power = 0.9 + 0.1 * next();
    } else {
        // The legal ball and pocket with the straightest cut, by the ghost ball.
        double best = -2;
        for (int i = 1; i < 16; ++i) {
            const Ball& t = g.ball(i);
            if (t.isInPocket || !g.rules->isBallLegalTarget(i)) continue;
            for (const auto& p : g.world->table().pockets()) {
                if (onlyPocket >= 0 && static_cast<int>(p->index) != onlyPocket) continue;
                platform::Vec2 toPocket(p->holeCenter.x - t.x(), p->holeCenter.y - t.y());
                const double along = toPocket.length();
                // Shortened to one ball diameter, the vector leads back from the target ball to
                // where the cue ball's centre must be at contact. With R 0.03, a ball at (1, 0)
                // and a pocket at (2, 0), that point is (0.94, 0).
                toPocket.setMagnitude(2 * R);
                const double gx = t.x() - toPocket.x, gy = t.y() - toPocket.y;
                platform::Vec2 toGhost(gx - cue.x(), gy - cue.y());
                const double reach = toGhost.length();
                // A cue ball already at the contact point has no direction to it, and the division
                // below would be by zero.
                if (reach < 1e-6) continue;
                const double cosCut = (toGhost.x * toPocket.x + toGhost.y * toPocket.y) / (reach * 2 * R);
                // Distance costs a little, so of two equal cuts the shorter wins. A straight shot
                // with reach 0.94 and along 1 scores 1 - 0.03 * 1.94 = 0.9418 and gets power
                // 0.4358.
                const double score = cosCut - 0.03 * (reach + along);
                if (score > best) {
                    best = score;
                    tx = gx;
                    ty = gy;
                    shot.power = std::clamp(0.3 + 0.07 * (reach + along), 0.3, 0.85);
                    shot.ball = i;
                    shot.pocket = static_cast<int>(p->index);
                }
            }
        }
    }
    shot.angle = std::atan2(ty - cue.y(), tx - cue.x()) + (next() - 0.5) * 0.02;
    // atan2 may give a negative angle; a full turn is added, so -0.5 becomes about 5.783.
    if (shot.angle < 0) shot.angle += 2 * PI;
    return shot;
}
