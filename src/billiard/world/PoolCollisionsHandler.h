#pragma once
#include <memory>

#include "billiard/world/ICollidable.h"
#include "billiard/world/PoolWorldCallbacks.h"
#include "platform/physics/ContactListener.h"

// The contact listener of a table world: turns each solved,
// touching contact into at most one hook.
class PoolCollisionsHandler : public platform::physics::ContactListener {
public:
    static constexpr double MIN_IMPACT_BALL = 0.0000004;
    static constexpr double MIN_IMPACT_RAILING = 0.00001;

    void setCallbacks(std::shared_ptr<PoolWorldCallbacks> callbacks) { callbacks_ = std::move(callbacks); }
    void postSolve(platform::physics::Contact& contact, const platform::physics::ContactImpulse& impulse) override;
    // The notice as the listener reads it: the touching flag, the two
    // fixtures' user data in the engine's order and the impulses.
    void onContact(platform::physics::Contact* contact, bool touching, void* userDataA, void* userDataB,
                   const platform::physics::ContactImpulse& impulse);

private:
    // The one record reused for every notice.
    struct CurrentCollision {
        platform::physics::Contact* contact = nullptr;
        ICollidable* colliderA = nullptr;
        ICollidable* colliderB = nullptr;
        double impactStrength = 0;
    };
    void handle(ICollidable* target, ICollidable* subject);

    std::shared_ptr<PoolWorldCallbacks> callbacks_;
    CurrentCollision current_;
};
