// The project's physics engine against Box2D 2.4.1 on the same pool table:
// the same pockets, cushions and balls, damping, restitution, bullets, step
// and iteration counts. A ball touching a pocket is taken out of play after
// the step on both sides.
//
// Box2D times its own step phases with b2Timer, which reads the system clock
// about a hundred times a step. That is profiling work the engine here does
// not do, so Box2D runs twice: as packaged, and with its clock emptied. The
// clock is emptied by defining b2Timer's members in this program (the shared
// library calls them through its procedure linkage table, so its calls reach
// these definitions); with the clock switched on they forward to the
// library's own code. The simulation does not read the clock, and the program
// checks that both runs take the same steps.
//
// Every run starts from a fresh world, the runs of all engines are
// interleaved in random order, and the ratios are taken from each engine's
// fastest run, which a loaded machine disturbs least.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "billiard/other/PoolConfig.h"
#include "billiard/world/PoolWorld.h"
#include "platform/physics/DetMath.h"
#include "platform/physics/World.h"

#ifdef HAVE_BOX2D
#include <dlfcn.h>

#include <box2d/box2d.h>

namespace box2dclock {
// Plays the same pool scenes on two physics engines and prints how many times longer Box2D takes.
// Each engine sits in a struct with the same small set of operations, so the scene templates can
// drive either, and both build their table from one shared geometry. A case times a scene by hand
// and stores its step count and a digest of the end position; the reporter keeps the minimum, from
// which main prints ratios and sets the exit status. This switch is global to the process, so a
// case sets it through ClockScope for its own duration.
bool on = true;   // the library's own clock; off: every reading is 0
long calls = 0;   // calls that reached the definitions below
// The library's member functions as plain function pointers, with the object passed as an explicit
// first argument in place of the hidden this.
struct Library {
    void (*construct)(b2Timer*);
    void (*reset)(b2Timer*);
    float (*milliseconds)(const b2Timer*);
};
const Library& library() {
    static const Library lib = [] {
        Library l{};
        // RTLD_NEXT searches the libraries loaded after this program. An ordinary lookup could
        // find the definitions below, and forwarding would then call itself without end.
        l.construct = reinterpret_cast<void (*)(b2Timer*)>(dlsym(RTLD_NEXT, "_ZN7b2TimerC1Ev"));
        l.reset = reinterpret_cast<void (*)(b2Timer*)>(dlsym(RTLD_NEXT, "_ZN7b2Timer5ResetEv"));
        l.milliseconds = reinterpret_cast<float (*)(const b2Timer*)>(dlsym(RTLD_NEXT, "_ZNK7b2Timer15GetMillisecondsEv"));
        // dlsym returns null for a missing symbol, and calling that would crash in the middle of a
        // step, so the program stops here with status 2.
        if (!l.construct || !l.reset || !l.milliseconds) {
            std::fprintf(stderr, "Box2D's b2Timer was not found in the shared library\n");
            std::exit(2);
        }
        return l;
    }();
    return lib;
}
} // namespace box2dclock

b2Timer::b2Timer() {
    ++box2dclock::calls;
    // With the clock off the timer's fields stay unset; GetMilliseconds then returns 0 without
    // reading them.
    if (box2dclock::on) box2dclock::library().construct(this);
}
void b2Timer::Reset() {
    ++box2dclock::calls;
    if (box2dclock::on) box2dclock::library().reset(this);
}
float b2Timer::GetMilliseconds() const {
    ++box2dclock::calls;
    return box2dclock::on ? box2dclock::library().milliseconds(this) : 0.0f;
}
#endif

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr double R = PoolConfig::BALL_RADIUS;
// 3600 steps, one simulated minute: the bound for a run in which some ball never falls asleep.
constexpr int MAX_STEPS = 60 * 60;

struct XY { double x, y; };

// The table as the world builds it: pocket centres and radii, cushion quads.
struct TableGeometry {
    std::vector<XY> pocketCentres;
    std::vector<double> pocketRadii;
    std::vector<std::vector<XY>> cushions;
    TableGeometry() {
        // The world and table live only in this constructor. Coordinates are copied out, so
        // nothing kept here points into them.
        platform::physics::World w;
        Table t;
        t.initializePhysics(w);
        for (auto& p : t.pockets()) {
            pocketCentres.push_back({p->x(), p->y()});
            pocketRadii.push_back(p->sensorRadius);
        }
        for (auto* body : t.railingBodies()) {
            // Only the first fixture of a cushion body is read. Its vertices are taken without the
            // body's transform, and the engines below give their cushion bodies no position
            // either.
            const auto& shape = body->getFixtures()[0]->getShape();
            std::vector<XY> v;
            for (int i = 0; i < shape.count; ++i) v.push_back({shape.vertices[i].x, shape.vertices[i].y});
            cushions.push_back(v);
        }
    }
};

const TableGeometry& geometry() {
    // Built on first use and then shared, so both engines start from the same doubles; Box2D's
    // side narrows them to float.
    static TableGeometry g;
    return g;
}

struct Rng {
    uint64_t s;
    // A zero state would stay zero through the xor shifts. The added 1 gives seed 0 the state 1.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double unit() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Keeps the top 53 bits and divides by 2 to the 53rd, which a double holds exactly, so the
        // result runs from 0 to just below 1.
        return static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
    }
};

// ---------------------------------------------------------------- own engine
namespace pp = platform::physics;

struct OwnEngine {
    struct Listener : pp::ContactListener {
        std::vector<pp::Body*>* pocketed;
        // Only notes the body. The callback runs inside the world's step, so step() takes the ball
        // out of play once the world has finished.
        void postSolve(pp::Contact& c, const pp::ContactImpulse&) override {
            if (!c.isTouching()) return;
            const bool pa = c.getFixtureA()->getUserData() != nullptr;
            const bool pb = c.getFixtureB()->getUserData() != nullptr;
            // Only pockets carry user data, so exactly one marked fixture means a ball met a
            // pocket. Contacts between two balls, or a ball and a cushion, have no mark and are
            // passed over.
            if (pa != pb) pocketed->push_back((pa ? c.getFixtureB() : c.getFixtureA())->getBody());
        }
    };
    pp::World world;
    std::vector<pp::Body*> balls;
    std::vector<pp::Body*> pocketed;
    Listener listener;
    // Only its address is used, as a non-null mark on pocket fixtures; the value is not read.
    int marker = 1;

    OwnEngine() {
        // Room for 64 entries up front keeps allocation out of the timed steps.
        pocketed.reserve(64);
        // The listener points into this object and the world points to the listener, so an engine
        // must stay where it was built and not be copied.
        listener.pocketed = &pocketed;
        world.setContactListener(&listener);
        const auto& g = geometry();
        for (size_t i = 0; i < g.pocketCentres.size(); ++i) {
            pp::BodyDef bd;
            bd.position = {g.pocketCentres[i].x, g.pocketCentres[i].y};
            pp::FixtureDef fd;
            fd.shape = pp::Shape::circle(g.pocketRadii[i]);
            fd.userData = &marker;
            world.createBody(bd)->createFixture(fd);
        }
        for (const auto& c : g.cushions) {
            pp::BodyDef bd;
            pp::FixtureDef fd;
            std::vector<platform::Vec2> v;
            for (auto p : c) v.push_back({p.x, p.y});
            pp::Shape::polygon(v.data(), static_cast<int>(v.size()), fd.shape);
            fd.restitution = PoolConfig::EDGE_restitution;
            fd.friction = 0;
            world.createBody(bd)->createFixture(fd);
        }
        for (int i = 0; i < 16; ++i) {
            pp::BodyDef bd;
            bd.type = pp::BodyType::Dynamic;
            // Bullets get continuous collision against other moving bodies too, so a fast ball
            // does not jump through another between two steps.
            bd.bullet = true;
            bd.linearDamping = PoolConfig::BALL_linearDamping;
            bd.angularDamping = PoolConfig::BALL_angularDamping;
            pp::FixtureDef fd;
            fd.shape = pp::Shape::circle(R);
            fd.density = PoolConfig::BALL_density;
            fd.friction = 0;
            fd.restitution = PoolConfig::BALL_restitution_max;
            balls.push_back(world.createBody(bd));
            balls.back()->createFixture(fd);
        }
    }
    void place(int i, double x, double y) {
        // Activating first brings back a ball that was pocketed. Putting it to sleep last leaves a
        // racked table at rest until hit() is called.
        balls[i]->setActive(true);
        balls[i]->setTransform({x, y}, 0);
        balls[i]->setAwake(false);
    }
    bool inPlay(int i) const { return balls[i]->isActive(); }
    XY position(int i) const { return {balls[i]->getPosition().x, balls[i]->getPosition().y}; }
    // Applied at the centre of mass, the impulse moves the cue ball without turning it.
    void hit(double fx, double fy) { balls[0]->applyLinearImpulse({fx, fy}, balls[0]->getWorldCenter()); }
    void step() {
        // The list holds one step's pocketed balls only. A ball listed twice in a step is simply
        // switched off twice.
        pocketed.clear();
        world.step(STEP, 3, 20);
        for (auto* b : pocketed) {
            b->setActive(false);
            b->setAwake(false);
        }
    }
    bool asleep() const {
        // Pocketed balls are inactive and do not count, so a table with every ball pocketed is at
        // rest.
        for (auto* b : balls)
            if (b->isActive() && b->isAwake()) return false;
        return true;
    }
};

// ---------------------------------------------------------------- Box2D
#ifdef HAVE_BOX2D
struct Box2DEngine {
    struct Listener : b2ContactListener {
        std::vector<b2Body*>* pocketed;
        void PostSolve(b2Contact* c, const b2ContactImpulse*) override {
            if (!c->IsTouching()) return;
            const bool pa = c->GetFixtureA()->GetUserData().pointer != 0;
            const bool pb = c->GetFixtureB()->GetUserData().pointer != 0;
            if (pa != pb) pocketed->push_back((pa ? c->GetFixtureB() : c->GetFixtureA())->GetBody());
        }
    };
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> balls;
    std::vector<b2Body*> pocketed;
    Listener listener;

    Box2DEngine() {
        pocketed.reserve(64);
        listener.pocketed = &pocketed;
        world.SetContactListener(&listener);
        // Sleeping must be allowed: asleep() is the only way a run ends before MAX_STEPS.
        world.SetAllowSleeping(true);
        const auto& g = geometry();
        for (size_t i = 0; i < g.pocketCentres.size(); ++i) {
            b2BodyDef bd;
            bd.position.Set(static_cast<float>(g.pocketCentres[i].x), static_cast<float>(g.pocketCentres[i].y));
            b2CircleShape shape;
            shape.m_radius = static_cast<float>(g.pocketRadii[i]);
            b2FixtureDef fd;
            fd.shape = &shape;
            // The fixture stays solid and is not made a sensor, because Box2D sends no PostSolve
            // for sensors and that call is how a pocketed ball is noticed.
            fd.userData.pointer = 1;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        for (const auto& c : g.cushions) {
            b2BodyDef bd;
            b2PolygonShape shape;
            // Eight is Box2D's own limit for polygon vertices; a cushion with more would write
            // past the array.
            b2Vec2 v[8];
            for (size_t k = 0; k < c.size(); ++k) v[k].Set(static_cast<float>(c[k].x), static_cast<float>(c[k].y));
            shape.Set(v, static_cast<int32>(c.size()));
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.restitution = static_cast<float>(PoolConfig::EDGE_restitution);
            fd.friction = 0;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        for (int i = 0; i < 16; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.bullet = true;
            bd.linearDamping = static_cast<float>(PoolConfig::BALL_linearDamping);
            bd.angularDamping = static_cast<float>(PoolConfig::BALL_angularDamping);
            b2CircleShape shape;
            shape.m_radius = static_cast<float>(R);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = static_cast<float>(PoolConfig::BALL_density);
            fd.friction = 0;
            fd.restitution = static_cast<float>(PoolConfig::BALL_restitution_max);
            balls.push_back(world.CreateBody(&bd));
            balls.back()->CreateFixture(&fd);
        }
    }
    void place(int i, double x, double y) {
        balls[i]->SetEnabled(true);
        balls[i]->SetTransform(b2Vec2(static_cast<float>(x), static_cast<float>(y)), 0);
        balls[i]->SetLinearVelocity(b2Vec2(0, 0));
        balls[i]->SetAwake(false);
    }
    bool inPlay(int i) const { return balls[i]->IsEnabled(); }
    XY position(int i) const { return {balls[i]->GetPosition().x, balls[i]->GetPosition().y}; }
    void hit(double fx, double fy) {
        // The last argument wakes the ball. Box2D ignores an impulse on a sleeping body otherwise,
        // and place() leaves the cue ball asleep.
        balls[0]->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
    }
    void step() {
        pocketed.clear();
        // Three velocity and twenty position iterations, the same pair the own engine is given.
        world.Step(static_cast<float>(STEP), 3, 20);
        world.ClearForces();
        for (auto* b : pocketed) {
            b->SetEnabled(false);
            b->SetAwake(false);
        }
    }
    bool asleep() const {
        for (auto* b : balls)
            if (b->IsEnabled() && b->IsAwake()) return false;
        return true;
    }
};
#endif

// ---------------------------------------------------------------- scenes
template <typename E>
void rack(E& e) {
    // Places all sixteen balls, the cue ball at index 0 included, so a rack also restores balls
    // that were pocketed.
    PoolConfig cfg;
    for (int i = 0; i < 16; ++i) e.place(i, cfg.getInitialPositionX(i), cfg.getInitialPositionY(i));
}

template <typename E>
int runToRest(E& e) {
    int n = 0;
    // Steps before testing for rest, so the count is at least 1 even when every ball is asleep at
    // the start.
    do {
        e.step();
        ++n;
    } while (!e.asleep() && n < MAX_STEPS);
    return n;
}

template <typename E>
int breakToRest(E& e) {
    rack(e);
    e.hit(90, 0);
    return runToRest(e);
}

// Seeded shots from wherever the balls stopped; a new rack when three or
// fewer object balls are left; the cue ball back at the first free spot.
template <typename E>
long shots(E& e, int count, uint64_t seed) {
    // Each shot draws exactly two numbers, whatever happens on the table. The same seed therefore
    // gives every engine the same angles and strengths, even after their ball positions have
    // drifted apart.
    Rng rng(seed);
    rack(e);
    long steps = 0;
    for (int s = 0; s < count; ++s) {
        if (!e.inPlay(0)) {
            // Walks right along the centre line from x = -2.5 in steps of 0.05. The loop has no
            // bound of its own, but fifteen balls can block only a limited stretch of the line.
            for (double x = -2.5;; x += 0.05) {
                bool free = true;
                for (int i = 1; i < 16; ++i) {
                    const XY p = e.position(i);
                    // Pocketed balls keep a position but do not block. The margin of 0.01 over two
                    // radii keeps the cue ball from starting in contact.
                    if (e.inPlay(i) && std::hypot(p.x - x, p.y) < 2 * R + 0.01) free = false;
                }
                if (free) {
                    e.place(0, x, 0);
                    break;
                }
            }
        }
        const double a = rng.unit() * 2 * platform::DetMath::PI;
        // unit() can return 0 but not 1, so the strength lies above 0 and goes up to 90: a draw of
        // 0 gives 90, and 0.25 gives 67.5.
        const double p = 90 * (1 - rng.unit());
        e.hit(platform::DetMath::cos(a) * p, platform::DetMath::sin(a) * p);
        steps += runToRest(e);
        int left = 0;
        for (int i = 1; i < 16; ++i) left += e.inPlay(i) ? 1 : 0;
        // Counts object balls only, so losing the cue ball alone does not bring a new rack.
        if (left <= 3) rack(e);
    }
    return steps;
}

// A digest of where the balls ended: equal digests mean the same simulation.
template <typename E>
uint64_t digest(const E& e) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 16; ++i) {
        const XY p = e.position(i);
        // The raw bytes of the doubles are hashed, so a difference in the last bit of one
        // coordinate changes the digest. The third value tells a pocketed ball from one resting at
        // the same spot.
        const double v[3] = {p.x, p.y, e.inPlay(i) ? 1.0 : 0.0};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Box2D's clock switched on or off for one benchmark case.
struct ClockScope {
#ifdef HAVE_BOX2D
    // Initialised before the constructor body runs, so it holds the setting from before the
    // change; the destructor puts that back however the case ends.
    bool saved = box2dclock::on;
    explicit ClockScope(bool on) { box2dclock::on = on; }
    ~ClockScope() { box2dclock::on = saved; }
#else
    explicit ClockScope(bool) {}
#endif
};

// One timed run per iteration, each on a fresh world built outside the timing.
template <typename E, bool Clock>
void BM_Break(benchmark::State& state) {
    ClockScope scope(Clock);
    int steps = 0;
    uint64_t d = 0;
    for (auto _ : state) {
        // Built before the first clock reading and destroyed after the second, so neither is part
        // of the time. Racking the balls is, since breakToRest does it.
        E e;
        const auto t0 = std::chrono::steady_clock::now();
        steps = breakToRest(e);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(steps);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        d = digest(e);
    }
    state.counters["steps"] = steps;
    // A counter is a double, exact for whole numbers only up to 2 to the 53rd. The upper 32 bits
    // of the digest fit without rounding, so equality can be tested later.
    state.counters["digest"] = static_cast<double>(d >> 32);
}

template <typename E, bool Clock>
void BM_Shots1000(benchmark::State& state) {
    ClockScope scope(Clock);
    long steps = 0;
    uint64_t d = 0;
    for (auto _ : state) {
        E e;
        const auto t0 = std::chrono::steady_clock::now();
        // The fixed seed makes each repetition play the same thousand shots, so repetitions differ
        // in time and not in work.
        steps = shots(e, 1000, 42);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(steps);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        d = digest(e);
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["digest"] = static_cast<double>(d >> 32);
}

// The whole table world (balls' frame updates and hooks included), own engine
// only, on a fresh table each run.
void BM_Break_PoolWorld(benchmark::State& state) {
    PoolConfig cfg;
    int frames = 0;
    for (auto _ : state) {
        PoolWorld world;
        world.initalize();
        auto hooks = std::make_shared<PoolWorldCallbacks>();
        bool asleep = false;
        // The world only reports the pocketed ball; this hook is what sends it into the pocket.
        hooks->onBallPocketed = [](Ball& b, Pocket& p) { b.enterPocket(&p); };
        hooks->onWorldAsleep = [&] { asleep = true; };
        world.setCallbacks(hooks);
        for (const auto& d : cfg.ballParams) world.addBall(d);
        for (unsigned i = 0; i < 16; ++i) world.ball(i)->enterPlay(cfg.getInitialPositionX(i), cfg.getInitialPositionY(i));
        world.advanceTime(STEP, false);
        // The untimed frame above may already have reported the resting table as asleep. Without
        // this reset the timed loop could end before its first frame.
        asleep = false;
        const auto t0 = std::chrono::steady_clock::now();
        world.launchBall(*world.ball(0), 90, 0);
        frames = 0;
        while (!asleep && frames < MAX_STEPS) {
            world.advanceTime(STEP, false);
            ++frames;
        }
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["steps"] = frames;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Keeps each case's fastest run and its counters to print the ratios and the
// step-count check at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Takes the "min" aggregate of a repeated case, or the plain result of a case run
            // once. The other aggregates and the single repetitions are skipped, so they cannot
            // overwrite the minimum.
            if (r.aggregate_name == "min" || (r.aggregate_name.empty() && r.repetitions <= 1)) {
                // The bare function name leaves out suffixes for iterations and repeats, so main
                // can look up "BM_Break_Own" as it was registered. Times are in the case's own
                // unit, so a ratio needs two cases with the same unit.
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
                // In the "min" aggregate a counter is the smallest value over the repetitions,
                // which equals every run's value as long as the runs simulate alike.
                for (const auto& [k, c] : r.counters) counters[r.run_name.function_name][k] = c.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

#ifdef HAVE_BOX2D
// Calls of Box2D's clock per step of one break, with the clock on and off
// (the counts show the library's calls reach this program's definitions).
void clockCalls() {
    for (bool on : {true, false}) {
        box2dclock::on = on;
        Box2DEngine e;
        // Read after the engine is built, so timer calls made during construction are not counted
        // as calls of a step.
        const long before = box2dclock::calls;
        const int steps = breakToRest(e);
        std::printf("Box2D clock %s: %.1f b2Timer calls a step over %d steps\n", on ? "on " : "off",
                    static_cast<double>(box2dclock::calls - before) / steps, steps);
    }
    box2dclock::on = true;
}
#endif

} // namespace

int main(int argc, char** argv) {
    // Defaults: interleaved repetitions, aggregates only (flags given on the
    // command line come later and win).
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Placed right after the program name, ahead of the user's flags. The two texts are static
    // arrays because the argument list needs writable characters that outlive this call.
    args.insert(args.begin() + 1, {interleave, aggregates});
    int n = static_cast<int>(args.size());

    const auto withMin = [](benchmark::internal::Benchmark* b, int repetitions) {
        // Manual time makes the library use SetIterationTime instead of its own clock. With one
        // iteration per repetition, each run is a separate sample, and the minimum is taken over
        // 100 breaks or 7 thousand-shot runs.
        b->UseManualTime()->Iterations(1)->Repetitions(repetitions)->ComputeStatistics("min", minimum);
    };
    constexpr int BREAKS = 100, SHOT_RUNS = 7;
    withMin(benchmark::RegisterBenchmark("BM_Break_Own", BM_Break<OwnEngine, true>)
                ->Unit(benchmark::kMicrosecond), BREAKS);
#ifdef HAVE_BOX2D
    withMin(benchmark::RegisterBenchmark("BM_Break_Box2D", BM_Break<Box2DEngine, true>)
                ->Unit(benchmark::kMicrosecond), BREAKS);
    withMin(benchmark::RegisterBenchmark("BM_Break_Box2DClockless", BM_Break<Box2DEngine, false>)
                ->Unit(benchmark::kMicrosecond), BREAKS);
#endif
    withMin(benchmark::RegisterBenchmark("BM_Break_PoolWorld", BM_Break_PoolWorld)->Unit(benchmark::kMicrosecond),
            BREAKS);
    withMin(benchmark::RegisterBenchmark("BM_Shots1000_Own", BM_Shots1000<OwnEngine, true>)
                ->Unit(benchmark::kMillisecond), SHOT_RUNS);
#ifdef HAVE_BOX2D
    withMin(benchmark::RegisterBenchmark("BM_Shots1000_Box2D", BM_Shots1000<Box2DEngine, true>)
                ->Unit(benchmark::kMillisecond), SHOT_RUNS);
    withMin(benchmark::RegisterBenchmark("BM_Shots1000_Box2DClockless",
                                         BM_Shots1000<Box2DEngine, false>)
                ->Unit(benchmark::kMillisecond), SHOT_RUNS);
#endif
    benchmark::Initialize(&n, args.data());
#ifdef HAVE_BOX2D
    // Its first pass runs with the clock on, so a missing library symbol stops the program here,
    // before time is spent on measurements.
    clockCalls();
#endif
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = 0;
    for (const char* scene : {"Break", "Shots1000"}) {
        const std::string own = std::string("BM_") + scene + "_Own";
        const std::string box = std::string("BM_") + scene + "_Box2D";
        const std::string bare = box + "Clockless";
        auto& t = reporter.times;
        // A filter on the command line can leave cases out. The test comes first because indexing
        // the map would insert a time of 0 for a missing case. A ratio of 2.00 means Box2D took
        // twice as long.
        if (t.count(own) && t.count(box)) {
            std::printf("ratio %s (fastest runs): Box2D as packaged / own = %.2f\n", scene, t[box] / t[own]);
        }
        if (t.count(own) && t.count(bare)) {
            std::printf("ratio %s (fastest runs): Box2D without its clock / own = %.2f\n", scene, t[bare] / t[own]);
        }
        if (t.count(box) && t.count(bare)) {
            auto& a = reporter.counters[box];
            auto& b = reporter.counters[bare];
            // Plain equality is right here: both counters are whole numbers small enough for a
            // double to hold exactly.
            const bool same = a["steps"] == b["steps"] && a["digest"] == b["digest"];
            std::printf("Box2D %s with and without its clock: %.0f and %.0f steps, %s\n", scene, a["steps"],
                        b["steps"], same ? "the same simulation" : "DIFFERENT simulations");
            // Only this mismatch makes the exit status nonzero; a slow or fast ratio does not.
            if (!same) status = 1;
        }
    }
    benchmark::Shutdown();
    return status;
}
