/*
 * Turns solved contacts into game callbacks: postSolve() unpacks the two owners, onContact()
 * records them with the impact strength in current_, and ball pairs are reported directly while
 * other pairs go through handle(). current_ is filled before the callbacks check and before a
 * callback runs, and handle() reads its strength from there.
 */
#include "billiard/world/PoolCollisionsHandler.h"

#include <exception>
#include <string>

#include "Log.h"
#include "billiard/world/Pocket.h"
#include "billiard/world/Railing.h"
#include "billiard/world/ball/Ball.h"

void PoolCollisionsHandler::postSolve(platform::physics::Contact& contact,
                                      const platform::physics::ContactImpulse& impulse) {
    // The hooks run inside the engine's step: a failure in one must not
    // unwind through the engine, which would be left locked mid-step.
    try {
        onContact(&contact, contact.isTouching(), contact.getFixtureA()->getUserData(),
                  contact.getFixtureB()->getUserData(), impulse);
    } catch (const std::exception& e) {
        Log::e(std::string("PoolCollisionsHandler: a contact hook failed: ") + e.what());
    } catch (...) {
        Log::e("PoolCollisionsHandler: a contact hook failed");
    }
}

void PoolCollisionsHandler::onContact(platform::physics::Contact* contact, bool touching, void* userDataA,
                                      void* userDataB, const platform::physics::ContactImpulse& impulse) {
    if (!touching) return;
    current_.contact = contact;
    current_.colliderA = asCollidable(userDataA);
    current_.colliderB = asCollidable(userDataB);
    double strength = 0;
    for (int i = 0; i < impulse.count; ++i) {
        // The strongest contact point counts, not the sum: 0.2 and 0.5 give 0.5.
        if (impulse.normalImpulses[i] > strength) strength = impulse.normalImpulses[i];
    }
    current_.impactStrength = strength;
    if (!callbacks_) return;
    Ball* a = dynamic_cast<Ball*>(current_.colliderA);
    Ball* b = dynamic_cast<Ball*>(current_.colliderB);
    if (a && b) {
        if (strength < MIN_IMPACT_BALL) return;
        callbacks_->onBallHitBall(*a, *b, strength);
        return;
    }
    // A ball may be on either side, so both orders are tried; two balls never get here, so at most
    // one call reports.
    handle(current_.colliderA, current_.colliderB);
    handle(current_.colliderB, current_.colliderA);
}

void PoolCollisionsHandler::handle(ICollidable* target, ICollidable* subject) {
    Ball* ball = dynamic_cast<Ball*>(target);
    // A fixture without an owner arrives as null and is dropped here, as is a sleeping ball.
    if (!ball || !ball->isAwake() || !subject) return;
    if (Pocket* pocket = dynamic_cast<Pocket*>(subject)) {
        // A pocket contact counts however weak it is; a ball already marked is not reported again.
        if (ball->isInPocket) return;
        callbacks_->onBallPocketed(*ball, *pocket);
    } else if (Railing* railing = dynamic_cast<Railing*>(subject)) {
        if (current_.impactStrength < MIN_IMPACT_RAILING) return;
        callbacks_->onBallHitRailing(*ball, *railing, current_.impactStrength);
    }
}
