// A client that rejoins a match builds its table afresh from the room's
// snapshot while its opponent's table has played every shot before. Both must
// then play the next shot alike, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "TableScene.h"

using tablescene::Scene;

namespace {

// What the room keeps of a table between shots: positions on the grid of
// 1/128 unit and the pocketed flags. Nothing else crosses.
struct Snapshot {
    struct BallState {
        double x, y;
        bool inPocket;
    };
    std::array<BallState, 16> balls;
};

double onGrid(double v) { return std::floor(v * 128 + 0.5) / 128; }

Snapshot take(Scene& s) {
    Snapshot snap;
    for (unsigned i = 0; i < 16; ++i) {
        Ball& b = s.ball(i);
        snap.balls[i] = {onGrid(b.x()), onGrid(b.y()), b.isInPocket};
    }
    return snap;
}

// As the match applies a room's snapshot and starts the turn: a ball in play
// moves (or comes back into play), a pocketed one leaves the table, and the
// table settles for the turn. No frame runs before the shot, as when a
// rejoining phone replays the shot under way at its turn start: a ball's
// update at rest would hide what the turn start left undone.
void apply(Scene& s, const Snapshot& snap, bool breaking) {
    for (unsigned i = 0; i < 16; ++i) {
        Ball& b = s.ball(i);
        const auto& st = snap.balls[i];
        if (st.inPocket) {
            b.setPosition(st.x, st.y, false);  // a pocketed ball keeps its coordinates
            if (!b.isInPocket) b.enterPocket(nullptr);
        } else if (b.isInPocket) {
            b.enterPlay(st.x, st.y);
        } else {
            b.setPosition(st.x, st.y, false);
        }
    }
    s.world.settleForTurn(breaking);
}

struct Shot {
    double angle, power, spin, side;
};

// One shot to rest, as the shot sequence plays it; the number of frames.
int play(Scene& s, const Shot& shot) {
    Ball& cue = s.ball(0);
    s.shoot(shot.angle, shot.power);
    cue.verticalSpin = platform::Vec2::product(platform::Vec2::fromAngle(shot.angle),
                                               shot.power * shot.spin * (shot.spin > 0 ? 0.06 : 0.04));
    cue.applyTorque(shot.side * 5 * shot.power);
    return s.runToRest(60 * 60);
}

} // namespace

TEST(HistoryIndependence, ShotsFromSnappedPositionsPlayTheSameInAFreshWorld) {
    // The world with history plays sixty shots in a row (new racks, breaks,
    // scratches included); before each, a fresh world is built from nothing
    // but its snapshot's places and plays the same shot.
    Scene played;
    tablescene::ShotRng rng(4242);
    int shotsThisRack = 0, pocketings = 0, differing = 0;
    bool breaking = false;
    auto racked = [&] {
        played.rack();
        breaking = true;
        shotsThisRack = 0;
    };
    racked();
    for (int n = 0; n < 60; ++n) {
        if (played.ball(0).isInPocket) {
            // back in hand: the first free spot along the centre line
            for (double x = -2.5;; x += 0.05) {
                bool free = true;
                for (unsigned i = 1; i < 16; ++i) {
                    const Ball& b = played.ball(i);
                    free = free && (b.isInPocket || b.position().distanceTo({x, 0}) >= 2 * PoolConfig::BALL_RADIUS + 0.01);
                }
                if (free) {
                    played.ball(0).enterPlay(x, 0);
                    break;
                }
            }
        }
        const Snapshot snap = take(played);
        apply(played, snap, breaking);
        Scene fresh;
        apply(fresh, snap, breaking);
        ASSERT_EQ(tablescene::digest(fresh.world), tablescene::digest(played.world)) << "before shot " << n;

        Shot shot{rng.unit() * 2 * platform::DetMath::PI, 90 * (1 - rng.unit()), rng.unit() * 2 - 1,
                  rng.unit() * 2 - 1};
        const int before = played.pocketedCount;
        const int framesPlayed = play(played, shot);
        const int framesFresh = play(fresh, shot);
        pocketings += played.pocketedCount - before;
        const bool same = framesPlayed == framesFresh &&
                          tablescene::digest(played.world) == tablescene::digest(fresh.world);
        EXPECT_TRUE(same) << "shot " << n << ": " << framesPlayed << " and " << framesFresh << " frames";
        differing += same ? 0 : 1;

        breaking = false;
        ++shotsThisRack;
        int onTable = 0;
        for (unsigned i = 1; i < 16; ++i) onTable += played.ball(i).isInPocket ? 0 : 1;
        if (onTable <= 3 || shotsThisRack == 15) racked();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(pocketings, 20);  // the shots do play: balls drop, racks renew
}
