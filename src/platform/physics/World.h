#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/RayCastCallback.h"

namespace platform::physics {

// A 2D rigid-body world in double precision: static circle and polygon
// bodies, dynamic circle bodies, a sequential-impulse solver with warm
// starting and position correction, sleeping islands, and continuous
// collision (time-of-impact sub-steps) for bullets against static shapes and
// other bullets. See docs/physics.md for the semantics.
//
// A step depends only on the bodies' state and the world's settings, not on
// the history of the world: contacts are kept and solved in the order of
// their fixture ids, and the state a contact carries between steps is reset
// to what a new contact would hold whenever a body is moved from outside or
// falls asleep.
//
// Nothing is allocated in a step once the pools have grown to the scene's
// size (bodies, contacts and islands reuse their storage).
class World {
public:
    // Tuning constants (length units are the table's; one unit is one metre
    // for the engine's purposes).
    static constexpr double DEFAULT_LINEAR_SLOP = 0.005;
    static constexpr double AABB_EXTENSION = 0.05;
    static constexpr double AABB_MULTIPLIER = 4.0;
    static constexpr double MAX_TRANSLATION = 2.0;
    static constexpr double MAX_ROTATION = 0.5 * 3.141592653589793;
    static constexpr double BAUMGARTE = 0.2;
    static constexpr double TOI_BAUMGARTE = 0.75;
    static constexpr double MAX_LINEAR_CORRECTION = 0.2;
    static constexpr double VELOCITY_THRESHOLD = 1.0;
    // Time-of-impact events one contact may have in a step.
    static constexpr int MAX_SUB_STEPS = 8;
    // Contacts one time-of-impact sub-step solves.
    static constexpr int MAX_TOI_CONTACTS = 32;
    static constexpr double TIME_TO_SLEEP = 0.5;
    static constexpr double LINEAR_SLEEP_TOLERANCE = 0.01;
    static constexpr double ANGULAR_SLEEP_TOLERANCE = 2.0 / 180.0 * 3.141592653589793;

    explicit World(const Vec2& gravity = {0, 0});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Refused (null) inside a step.
    Body* createBody(const BodyDef& def);
    const std::vector<std::unique_ptr<Body>>& getBodies() const { return bodies_; }

    void setContactListener(ContactListener* listener) { listener_ = listener; }
    ContactListener* getContactListener() const { return listener_; }
    void setAllowSleeping(bool flag);
    bool getAllowSleeping() const { return allowSleep_; }
    void setContinuousPhysics(bool flag) { continuous_ = flag; }
    void setGravity(const Vec2& g) { gravity_ = g; }

    // The global contact slop: the overlap the solver leaves between touching
    // shapes, the time-of-impact target allowance and the polygon skin (twice
    // the slop). May change between steps.
    void setLinearSlop(double slop) { slop_ = slop; }
    double getLinearSlop() const { return slop_; }
    double getPolygonRadius() const { return 2.0 * slop_; }

    // One step of dt seconds. Refused (does nothing) when called from inside
    // a step, that is from a contact notice.
    void step(double dt, int velocityIterations, int positionIterations);
    void clearForces();
    bool isLocked() const { return locked_; }

    // Every fixture the segment p1-p2 crosses, with the callback's result
    // clipping the rest of the cast. Fixtures are tried in creation order.
    void rayCast(RayCastCallback& callback, const Vec2& p1, const Vec2& p2) const;
    template <typename F>
    void rayCastFn(F&& fn, const Vec2& p1, const Vec2& p2) const {
        struct Adapter : RayCastCallback {
            F& f;
            explicit Adapter(F& f_) : f(f_) {}
            double reportFixture(Fixture* x, const Vec2& p, const Vec2& n, double fr) override { return f(x, p, n, fr); }
        } a(fn);
        rayCast(a, p1, p2);
    }

    // Live contacts, by their fixtures' ids.
    int getContactCount() const { return static_cast<int>(order_.size()); }
    Contact& getContact(int i) { return contacts_[order_[i]]; }

private:
    friend class Body;
    struct Position { Vec2 c; double a; };
    struct Velocity { Vec2 v; double w; };
    struct Constraint {
        int contact;
        int indexA, indexB;
        double invMassA, invMassB, invIA, invIB;
        double radiusA, radiusB;
        double friction, restitution;
        Vec2 normal;
        Vec2 rA, rB;
        double normalImpulse, tangentImpulse;
        double normalMass, tangentMass, velocityBias;
        int pointCount;
    };

    static Transform placement(const Body* b);
    Transform transformAt(const Body* b, const Position& p) const;
    uint32_t nextMark();
    void setAwakeBit(int id, bool on);
    int nextAwake(int from) const;
    void onFixtureAdded(Fixture* f);
    void synchronizeFixtures(Body* b);
    void synchronizeFixture(Fixture* f, const Transform& xf1, const Transform& xf2);
    void synchronizeBox(Fixture* f, const AABB& a1, const AABB& a2, const Vec2& displacement);
    void resetFatBox(Fixture* f);
    void markMoved(Fixture* f);
    void findNewContacts();
    void addPair(Fixture* a, Fixture* b);
    void insertOrdered(std::vector<int>& list, int idx);
    void destroyContact(int index);
    void collide();
    void updateContact(Contact& c);
    void evaluate(Contact& c) const;
    void renewContacts(Body* b, bool teleported);
    void renewContact(Contact& c);
    void solve(double dt, int velocityIterations, int positionIterations);
    void solveIsland(double dt, int velocityIterations, int positionIterations);
    void solveLoneBody(double dt, int positionIterations);
    Velocity beginStep(Body* b, double dt) const;
    static bool restless(const Body* b);
    bool hasIslandContact(const Body* b, uint32_t mark) const;
    void solveTOI(double dt, int velocityIterations);
    void solveIslandTOI(double dt, int velocityIterations, int toiIndexA, int toiIndexB);
    double computeTOI(const Contact& c, double alpha0) const;
    double contactTOI(Contact& c);
    // solver parts
    void initConstraints(bool warmStart);
    void initVelocityConstraints();
    void warmStart();
    void solveVelocityConstraints();
    void storeImpulses();
    bool solvePositionConstraints(int toiIndexA, int toiIndexB);
    void report();
    void purgeInactive();

    Vec2 gravity_;
    double slop_ = DEFAULT_LINEAR_SLOP;
    double contactSlop_ = DEFAULT_LINEAR_SLOP;  // the slop contacts at rest were evaluated with
    bool allowSleep_ = true;
    bool continuous_ = true;
    bool locked_ = false;
    bool inactiveDirty_ = false;
    ContactListener* listener_ = nullptr;
    double invDt0_ = 0;
    double dtRatio_ = 1;
    // Marks: a body or contact whose mark equals the current one is flagged,
    // which spares clearing flags over the whole world.
    uint32_t mark_ = 0;

    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<std::unique_ptr<Fixture>> fixtures_;
    std::vector<Contact> contacts_;   // pool
    std::vector<int> freeContacts_;
    std::vector<int> order_;          // live contacts, by key
    std::vector<int> pairs_;          // fixture id x fixture id -> contact or -1
    int pairStride_ = 0;
    std::vector<int> movedFixtures_;
    std::vector<AABB> fatBoxes_;      // by fixture id, as the fixtures hold them, for the pair search
    int dynamicFixtureCount_ = 0;
    // Awake dynamic bodies, one bit per body id.
    std::vector<uint64_t> awake_;

    // island scratch
    std::vector<Body*> islandBodies_;
    std::vector<int> islandContacts_;
    std::vector<Body*> stack_;
    std::vector<Body*> solvedBodies_;
    std::vector<Position> positions_;
    std::vector<Velocity> velocities_;
    std::vector<Constraint> constraints_;
};

} // namespace platform::physics
