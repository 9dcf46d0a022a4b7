// The aim guide on the real table world: what it draws for a table of aims,
// where its ghost ball lies against the analytic contact and against a slow
// simulated shot, and when its ray sweep runs.
#include <numbers>

#include "AimingFixture.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "data/model/CueDataModel.h"
#include "ui/hud/aiming/AimMarker.h"

namespace {

using platform::Vec2;
constexpr double PI = std::numbers::pi;
constexpr double S = MatchHarness::SCALE;

Vec2 dirOf(double a) { return Vec2(std::cos(a), std::sin(a)); }
double dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
double cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
Vec2 sub(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y); }
double len(const Vec2& v) { return std::hypot(v.x, v.y); }
double wrap(double a) { return std::remainder(a, 2 * PI); }

// The guide's sampling, and why its ghost ball may lie a little beyond the
// true contact. The cue ball first touches the object ball with the point of
// its rim halfway along the line of centres, at lateral offset e* = b/2 from
// its own centre line (b: the object ball's lateral offset from the aim
// line). The nine rays start on the rim at lateral offsets k r'/4 (k = -4..4),
// 2h = r'/4 apart. A rim point at lateral offset e meets the object ball
// only for e within R of b, after a travel t(e) that is smallest at e* and
// grows away from it on either side. Some ray that meets the ball starts
// within 2h of e* (one on each side, unless that side's range of meeting
// offsets is shorter), and the guide takes the shortest travel reported, so
// t* <= t_guide <= max(t(e* - 2h), t(e* + 2h)), each end kept inside the
// meeting range. The bound is computed exactly below, plus 1e-5 for the
// rays' inset start.
struct Geometry {
    Vec2 P;       // cue ball
    Vec2 O;       // object ball
    double a;     // aim angle
    double R;
    double rimTravel(double e) const {
        const Vec2 d = dirOf(a), n(d.y, -d.x);
        const double r = R - AimMarker::RAY_INSET;
        e = std::clamp(e, -r, r);
        const Vec2 s(P.x + n.x * e + d.x * std::sqrt(r * r - e * e), P.y + n.y * e + d.y * std::sqrt(r * r - e * e));
        const Vec2 so = sub(O, s);
        const double along = dot(so, d), off = cross(d, so);
        if (std::abs(off) > R) return AimMarker::RAY_LENGTH;
        return along - std::sqrt(R * R - off * off);
    }
    // Lateral offset of the object ball, signed like the rays' offsets.
    double b() const {
        const Vec2 d = dirOf(a), n(d.y, -d.x);
        return dot(sub(O, P), n);
    }
    double contactTravel() const {
        const Vec2 d = dirOf(a);
        return dot(sub(O, P), d) - std::sqrt(4 * R * R - b() * b());
    }
    double samplingTolerance() const {
        const double r = R - AimMarker::RAY_INSET, h = r / 8;
        const double lo = std::max(b() - R, -r), hi = std::min(b() + R, r);
        const double e = b() / 2;
        return std::max(rimTravel(std::max(e - 2 * h, lo)), rimTravel(std::min(e + 2 * h, hi))) - contactTravel() +
               1e-5;
    }
};

struct BallAim {
    const char* name;
    Vec2 P;
    int ball;
    Vec2 O;
    double b;  // the object ball's lateral offset from the aim, in radii
};

// Cue-ball positions lie on the 1/128 grid the shot snaps to.
const BallAim kBallAims[] = {
    {"Straight", {0, 0}, 1, {1.294, 0}, 0},
    {"HalfBall", {-2, 0.5}, 3, {0, 0.5}, 1},
    {"HalfBallOtherSide", {-2, 0.5}, 3, {0, 0.5}, -1},
    {"ThinCut", {-1.5, -0.25}, 9, {0.5, 0.3}, 1.9},
    {"QuarterBallUpward", {1, 1.5}, 12, {1.3, -0.5}, 1.5},
};

void PrintTo(const BallAim& c, std::ostream* os) { *os << c.name; }

class GuideOnABall : public AimingTest, public ::testing::WithParamInterface<BallAim> {};

TEST_P(GuideOnABall, GhostBallLiesAtTheContactAndTheObjectBallLeavesAlongItsLine) {
    const BallAim& c = GetParam();
    MatchHarness m;
    playBreak(m);
    m.place({{0, {c.P.x, c.P.y}}, {c.ball, {c.O.x, c.O.y}}});
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    const double R = m.ball(0).radius();
    const Vec2 PO = sub(c.O, c.P);
    ctrl.forceSetAngleRadians(std::atan2(PO.y, PO.x) + std::asin(c.b * R / len(PO)));
    const Geometry g{c.P, c.O, ctrl.angleRadians(), R};
    ASSERT_NEAR(g.b(), c.b * R, 0.002) << "the controller's angle steps keep the offset asked for";

    auto guide = AimMarker::create();
    guide->initialize(*m.game);
    guide->setDrawScaleFactor(S);
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 1);
    ASSERT_EQ(guide->winner(), &m.ball(c.ball));

    // The ghost ball against the analytic contact.
    const Vec2 d = dirOf(g.a);
    const Vec2 ghost = guide->markerCueBallNewPosition();
    const double travel = dot(sub(ghost, c.P), d);
    EXPECT_NEAR(cross(d, sub(ghost, c.P)), 0, 1e-9) << "the ghost lies on the aim line";
    const double tol = g.samplingTolerance();
    EXPECT_GE(travel, g.contactTravel() - 1e-9);
    EXPECT_LE(travel, g.contactTravel() + tol);

    // What is drawn, in pixels of the draw scale.
    const double aim = m.game->currentPlayer().cue().aim;
    const Vec2 v = sub(c.O, ghost);
    const double cut = wrap(std::atan2(v.y, v.x) - g.a) / PI;
    EXPECT_TRUE(guide->markerCueBall()->visible());
    EXPECT_NEAR(guide->markerCueBall()->x(), ghost.x * S, 1e-3);
    EXPECT_TRUE(guide->markerTargetBall()->visible());
    EXPECT_NEAR(guide->markerTargetBall()->x(), c.O.x * S, 1e-3);
    EXPECT_NEAR(guide->markerTargetBall()->y(), c.O.y * S, 1e-3);
    EXPECT_FALSE(guide->wrongBall()->visible());
    const auto& line = *guide->lineAngle();
    EXPECT_NEAR(line.start().x, c.P.x + d.x * R, 1e-9);
    EXPECT_NEAR(line.length(), len(sub(ghost, Vec2(c.P.x + d.x * R, c.P.y + d.y * R))) - R, 1e-9);
    EXPECT_NEAR(line.quadWidth(), std::abs(line.length()) * S, 1e-3);
    EXPECT_EQ(line.quadHeight(), 5);
    const auto& target = *guide->lineBounceTargetBall();
    EXPECT_TRUE(target.visible());
    EXPECT_NEAR(target.orientation(), std::atan2(v.y, v.x), 1e-9);
    EXPECT_NEAR(target.length(), (0.5 - std::abs(cut)) * (1 + 0.3 * aim), 1e-9);
    EXPECT_NEAR(len(sub(target.start(), c.O)), R, 1e-9) << "starts on the object ball's far edge";
    const auto& glance = *guide->lineBounceCueBall();
    EXPECT_TRUE(glance.visible());
    EXPECT_NEAR(glance.length(), cut * (1 + 0.1 * aim), 1e-9);
    // The glance runs away from the object ball's path: clockwise cut, counter-clockwise glance.
    if (std::abs(cut) > 0.01) {
        const double glanceDir = glance.orientation() + (glance.length() < 0 ? PI : 0);
        EXPECT_LT(cut * wrap(glanceDir - g.a), 0) << "cut " << cut;
        EXPECT_NEAR(std::abs(wrap(glanceDir - std::atan2(v.y, v.x))), PI / 2, 1e-9);
    } else {
        EXPECT_NEAR(glance.length(), 0, 1e-3);
        EXPECT_NEAR(target.length(), 0.5 * (1 + 0.3 * aim), 1e-3);
    }

    // A slow shot along the same aim: where the cue ball first touches the
    // object ball, and the way the object ball leaves.
    Vec2 cueAtContact, objectVelocity;
    bool touched = false;
    m.game->callbacks.onCueBallHitBall.add([&](int index) {
        if (touched || index != c.ball) return;
        touched = true;
        cueAtContact = m.ball(0).position();
        objectVelocity = m.ball(c.ball).velocity();
    });
    m.game->localControl->dispatchEventWith("changePower", 0.06 + 0.03 * len(PO));
    m.game->localControl->dispatchEventWith("playShot");
    ASSERT_TRUE(m.phase().isOngoingShot());
    const double stepTravel = len(m.ball(0).velocity()) * PoolWorld::STEP_TIME;
    for (int i = 0; i < 600 && !touched; ++i) m.frames(1);
    ASSERT_TRUE(touched);
    // The engine finds the touch within one step of the ball's travel.
    EXPECT_LE(len(sub(cueAtContact, ghost)), tol + stepTravel) << "tolerance " << tol << " + step " << stepTravel;
    // The object ball leaves along the line of centres at the real contact;
    // the drawn line misses it by the angle the ghost's offset subtends.
    const double leaves = std::atan2(objectVelocity.y, objectVelocity.x);
    const double angleTol = (tol + stepTravel) / (2 * R) + 0.01;
    EXPECT_LE(std::abs(wrap(leaves - target.orientation())), angleTol);
    guide->dispose();
}

INSTANTIATE_TEST_SUITE_P(Aims, GuideOnABall, ::testing::ValuesIn(kBallAims),
                         [](const ::testing::TestParamInfo<BallAim>& i) { return std::string(i.param.name); });

// Aims whose first thing hit is not a ball the player may hit first.
struct OtherAim {
    const char* name;
    std::map<int, std::pair<double, double>> balls;
    double angle;
    bool ghostShown;
    bool cross;
};

const OtherAim kOtherAims[] = {
    // The eight on an open table may not be hit first.
    {"IllegalEight", {{0, {-1, 0}}, {8, {0.5, 0.1}}}, 0.0, true, true},
    {"CushionStraightOn", {{0, {2, 0}}, {1, {-3, 1.0}}}, -PI / 2, true, false},
    {"CushionAtSixtyDegrees", {{0, {-1, 0}}, {1, {-3, 1.0}}}, -PI / 2 + PI / 3, true, false},
    // Through the middle pocket's mouth and along a corner pocket's axis: the
    // pockets count for nothing and end the rays that enter them.
    {"MiddlePocketMouth", {{0, {0, 0}}, {1, {-3, 1.0}}}, -PI / 2, false, false},
    {"CornerPocketMouth", {{0, {3.4375, -1.046875}}, {1, {-3, 1.0}}}, -PI / 4, false, false},
};

void PrintTo(const OtherAim& c, std::ostream* os) { *os << c.name; }

class GuideOnNoLegalBall : public AimingTest, public ::testing::WithParamInterface<OtherAim> {};

TEST_P(GuideOnNoLegalBall, ShowsOnlyTheAimLineTheGhostAndTheCross) {
    const OtherAim& c = GetParam();
    MatchHarness m;
    playBreak(m);
    m.place(c.balls);
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.forceSetAngleRadians(c.angle < 0 ? c.angle + 2 * PI : c.angle);
    const double a = ctrl.angleRadians(), R = m.ball(0).radius();
    auto guide = AimMarker::create();
    guide->initialize(*m.game);
    guide->setDrawScaleFactor(S);
    m.frames(1);
    EXPECT_EQ(guide->markerCueBall()->visible(), c.ghostShown);
    EXPECT_EQ(guide->wrongBall()->visible(), c.cross);
    EXPECT_FALSE(guide->markerTargetBall()->visible());
    EXPECT_FALSE(guide->lineBounceCueBall()->visible());
    EXPECT_FALSE(guide->lineBounceTargetBall()->visible());
    const Vec2 P = m.ball(0).position(), d = dirOf(a);
    const auto& line = *guide->lineAngle();
    EXPECT_NEAR(line.orientation(), a, 1e-12);
    if (!c.ghostShown) {
        EXPECT_EQ(guide->winner(), nullptr);
        EXPECT_NEAR(line.length(), AimMarker::RAY_LENGTH - 2 * R, 1e-12);
        return;
    }
    const Vec2 ghost = guide->markerCueBallNewPosition();
    if (c.cross) {
        ASSERT_EQ(guide->winner(), &m.ball(8));
        EXPECT_NEAR(guide->wrongBall()->x(), ghost.x * S, 1e-3);
        EXPECT_NEAR(guide->wrongBall()->y(), ghost.y * S, 1e-3);
        EXPECT_NEAR(guide->wrongBall()->getBounds(guide.get()).height, 2 * R * S, 1e-3) << "a ball's diameter";
        const Geometry g{P, m.ball(8).position(), a, R};
        EXPECT_GE(dot(sub(ghost, P), d), g.contactTravel() - 1e-9);
        EXPECT_LE(dot(sub(ghost, P), d), g.contactTravel() + g.samplingTolerance());
        return;
    }
    // A cushion: the cue ball's edge reaches the cushion's face (y = -2.395)
    // first with its rim point nearest that face, at lateral offset e*; one
    // ray starts within h = r'/8 of it, and a rim point's travel to the face
    // grows away from e* on either side, which bounds the guide's answer.
    EXPECT_EQ(guide->winner(), nullptr);
    const double cosIncidence = -d.y;
    const double contact = (P.y + 2.395 - R) / cosIncidence;
    const Vec2 n(d.y, -d.x);
    const double r = R - AimMarker::RAY_INSET, h = r / 8;
    auto toFace = [&](double e) {
        e = std::clamp(e, -r, r);
        const double sy = P.y + n.y * e + d.y * std::sqrt(r * r - e * e);
        return (sy + 2.395) / cosIncidence;
    };
    const double nearest = dot(Vec2(0, -1), n) * r;
    const double tol = std::max(toFace(nearest - h), toFace(nearest + h)) - contact + 1e-5;
    const double travel = dot(sub(ghost, P), d);
    EXPECT_GE(travel, contact - 1e-9);
    EXPECT_LE(travel, contact + tol) << "tolerance " << tol;
    EXPECT_NEAR(line.length(), guide->smallestRayCastLen() - 2 * R, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Aims, GuideOnNoLegalBall, ::testing::ValuesIn(kOtherAims),
                         [](const ::testing::TestParamInfo<OtherAim>& i) { return std::string(i.param.name); });

// Two balls that rays touch at exactly the same distance: the lower index
// wins, whichever side it lies on.
TEST_F(AimingTest, GuideTieGoesToTheLowerBallIndex) {
    for (const auto& [above, below] : {std::pair{3, 5}, std::pair{5, 3}}) {
        MatchHarness m;
        playBreak(m);
        m.place({{0, {0, 0}}, {above, {1.5, -0.25}}, {below, {1.5, 0.25}}});
        m.game->currentPlayer().ctrl().forceSetAngleRadians(0);
        auto guide = AimMarker::create();
        guide->initialize(*m.game);
        m.frames(1);
        ASSERT_NE(guide->winner(), nullptr);
        EXPECT_EQ(guide->winner()->index(), 3u) << above << " above, " << below << " below";
        guide->dispose();
    }
}

// The sweep runs when the angle changes, when the guide becomes enabled and
// when it is marked dirty (a spotted ball), never otherwise.
TEST_F(AimingTest, GuideSweepsOnlyOnAngleEnablingAndSpotting) {
    MatchHarness m;
    playBreak(m);
    m.place({{0, {0, 0}}, {1, {1.5, 0}}});
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.forceSetAngleRadians(0);
    auto guide = AimMarker::create();
    guide->initialize(*m.game);
    guide->setDrawScaleFactor(S);
    EXPECT_EQ(guide->alpha(), 0);
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 1);
    EXPECT_NEAR(guide->alpha(), 0.25, 1e-6);
    m.frames(30);
    EXPECT_EQ(guide->sweeps(), 1) << "nothing changed";
    EXPECT_NEAR(guide->alpha(), 1, 1e-3);
    // The rings pulse between 0.2 and 0.5.
    EXPECT_NEAR(guide->markerCueBall()->alpha(), 0.2 + 0.15 * (std::sin(3 * guide->age()) + 1), 1e-6);

    // A ball moved without the match saying so does not redraw the guide.
    m.ball(1).setPosition(1.5, 0.3);
    m.frames(5);
    EXPECT_EQ(guide->sweeps(), 1);
    EXPECT_EQ(guide->winner(), &m.ball(1));
    // The game screen marks it dirty when a ball is spotted.
    guide->dirty = true;
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 2);
    EXPECT_EQ(guide->winner(), nullptr);

    // A new draw scale (a resize) draws it again in the new pixels.
    guide->setDrawScaleFactor(S / 2);
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 3);
    EXPECT_NEAR(guide->lineAngle()->x(), m.ball(0).x() * S / 2 + m.ball(0).radius() * S / 2, 1e-3);
    guide->setDrawScaleFactor(S);
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 4);

    // An angle change, and the same angle again.
    ctrl.forceSetAngleRadians(0.2);
    m.frames(1);
    EXPECT_EQ(guide->sweeps(), 5);
    EXPECT_EQ(guide->winner(), &m.ball(1));
    ctrl.forceSetAngleRadians(0.2);
    m.frames(3);
    EXPECT_EQ(guide->sweeps(), 5);

    // Disabled (the shot): it fades out and does not sweep; an angle change
    // still requests one.
    m.game->localControl->dispatchEventWith("changePower", 0.05);
    m.game->localControl->dispatchEventWith("playShot");
    m.frames(1);
    EXPECT_FALSE(guide->enabled());
    EXPECT_EQ(guide->sweeps(), 5);
    m.frames(30);
    EXPECT_FALSE(guide->visible());
    m.settle();
    ASSERT_TRUE(m.phase().isAiming());
    // Enabled again for the next turn: one sweep, for the table as it now lies.
    const int before = guide->sweeps();
    m.frames(1);
    EXPECT_TRUE(guide->enabled());
    EXPECT_EQ(guide->sweeps(), before + 1);
    const auto members = m.clock.size();
    guide->dispose();
    EXPECT_EQ(m.clock.size(), members - 1);
}

// During a cue-ball drag the guide fades out keeping its drawing, and draws
// for the new position once the drag ends.
TEST_F(AimingTest, GuideKeepsItsDrawingThroughACueBallDrag) {
    MatchHarness m;
    playBreak(m);
    m.place({{1, {1.5, 1.0}}});
    // A foul (nothing hit) gives the other player the ball in hand.
    m.tapAndShoot(m.ball(0).x(), m.ball(0).y() - 1, 0.05);
    ASSERT_TRUE(m.game->draggingAllowed());
    m.place({{0, {0, 0}}, {1, {1.5, 0}}});
    m.game->currentPlayer().ctrl().forceSetAngleRadians(0);
    auto guide = AimMarker::create();
    guide->initialize(*m.game);
    m.frames(10);
    const Vec2 ghost = guide->markerCueBallNewPosition();
    const int sweeps = guide->sweeps();
    m.touch(platform::TouchPhase::Began, 0, 0);
    m.touch(platform::TouchPhase::Moved, 0, 1.0);
    m.frames(1);
    ASSERT_TRUE(m.game->ongoingBallDrag());
    m.frames(5);
    EXPECT_FALSE(guide->enabled());
    EXPECT_LT(guide->alpha(), 1);
    EXPECT_EQ(guide->sweeps(), sweeps);
    EXPECT_EQ(guide->markerCueBallNewPosition().x, ghost.x);
    m.touch(platform::TouchPhase::Ended, 0, 1.0);
    m.frames(1);
    EXPECT_TRUE(guide->enabled());
    EXPECT_EQ(guide->sweeps(), sweeps + 1);
    EXPECT_EQ(guide->winner(), nullptr) << "from the new position the aim misses ball 1";
    guide->dispose();
}

// The guide follows whoever is on turn, also an opponent whose angle arrives
// frame by frame.
TEST_F(AimingTest, GuideFollowsAReplayedAngleFrameByFrame) {
    MatchHarness m;
    playBreak(m);
    PlayerController& ctrl = m.game->currentPlayer().ctrl();
    ctrl.isLocal = false;
    auto guide = AimMarker::create();
    guide->initialize(*m.game);
    m.frames(1);
    for (int k = 1; k <= 5; ++k) {
        ctrl.forceSetAngleRadians(0.3 * k);
        m.frames(1);
        EXPECT_EQ(guide->angle(), ctrl.angleRadians());
        EXPECT_EQ(guide->lineAngle()->orientation(), ctrl.angleRadians());
        EXPECT_EQ(guide->sweeps(), 1 + k);
    }
    EXPECT_TRUE(guide->enabled());
}

} // namespace
