/*
 * Moves pocketed balls through three lists: a queue at the mouth, the rolling balls and the
 * settled stack. Events put balls in and take them out, while each advanceTime() call settles or
 * moves the rolling balls and then lets at most one queued ball start. The drawing side can ask
 * contains() and then setXY(), which share a cached entry pointer; since it points into a vector,
 * whatever changes the lists has to clear it first.
 */
#include "billiard/ui/PoolRack.h"

#include <algorithm>
#include <cmath>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/world/ball/Ball.h"
#include "billiard/world/ball/BallList.h"

namespace {
constexpr double PI = 3.141592653589793;
}

PoolRack::PoolRack(PoolGame& game, int orientation)
    : PoolRack(
          game,
          [&game](int i) -> Ball* {
              for (Ball* b = game.balls().head.get(); b; b = b->next.get())
                  if (static_cast<int>(b->index()) == i) return b;
              return nullptr;
          },
          orientation) {}

PoolRack::PoolRack(platform::EventDispatcher& events, std::function<Ball*(int)> ballByIndex, int orientation,
                   double ballRadius)
    : events_(&events), ballByIndex_(std::move(ballByIndex)), d_(orientation < 0 ? -1 : 1), r_(ballRadius) {
    pocketed_ = events.addEventListener(PoolGameEvents::BALL_POCKETED, [this](platform::Event& e) {
        if (Ball* b = e.dataAs<Ball*>(nullptr)) onPocketed(b);
    });
    spotted_ = events.addEventListener(PoolGameEvents::BALL_SPOTTED, [this](platform::Event& e) {
        // an event without data is ignored
        const int index = e.dataAs<int>(-1);
        if (index >= 0) onSpotted(index);
    });
}

PoolRack::~PoolRack() { dispose(); }

void PoolRack::dispose() {
    if (!events_) return;
    events_->removeEventListener(pocketed_);
    events_->removeEventListener(spotted_);
    events_ = nullptr;
}

void PoolRack::onPocketed(Ball* ball) {
    // A ball already held stays where it is.
    if (find(*ball)) return;
    found_ = nullptr;
    queue_.push_back({ball, platform::Vec2(ENTRY_X * d_, Y_initial), d_ > 0 ? 0 : PI});
}

void PoolRack::onSpotted(int index) {
    Ball* ball = ballByIndex_ ? ballByIndex_(index) : nullptr;
    if (!ball) return;
    found_ = nullptr;
    auto same = [ball](const Entry& e) { return e.ball == ball; };
    for (List* list : {&rolling_, &queue_}) {
        auto it = std::find_if(list->begin(), list->end(), same);
        if (it != list->end()) {
            list->erase(it);
            return;
        }
    }
    auto it = std::find_if(stack_.begin(), stack_.end(), same);
    if (it == stack_.end()) return;
    // erase() returns the ball above, whose index is now one lower, so placeY() moves it down by
    // one diameter.
    it = stack_.erase(it);
    // the balls above drop into their new places at once
    for (; it != stack_.end(); ++it) {
        it->position.y = placeY(static_cast<std::size_t>(it - stack_.begin()));
        it->ball->setDirty();
    }
}

void PoolRack::advanceTime(double dt) {
    found_ = nullptr;
    // 1. every rolling ball settles or moves
    for (std::size_t i = 0; i < rolling_.size();) {
        Entry& e = rolling_[i];
        // Worked out anew for each ball, because one that settles in this pass raises the floor
        // for the next: 2.4597 for the first place, 2.1657 for the second with the default radius.
        const double floor = placeY(stack_.size());
        if (e.position.y >= floor) {
            e.position.y = floor;
            e.ball->setDirty();
            // Copied before the erase, which ends e's validity; i stays put because the next ball
            // slides into this slot.
            stack_.push_back(e);
            rolling_.erase(rolling_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        move(e, dt);
        ++i;
    }
    // 2. at most one waiting ball starts per frame
    if (!queue_.empty()) {
        bool go = rolling_.empty();
        if (!go) {
            go = true;
            // Only the ball released last holds back the mouth, until it is one diameter in (5.5
            // to 5.794 by default). If it has settled or been spotted, no entry matches and go
            // stays true.
            for (const Entry& e : rolling_)
                if (e.ball == lastRolled_) go = passed(e.position.x, d_ * (ENTRY_X + 2 * r_));
        }
        if (go) {
            rolling_.push_back(queue_.front());
            lastRolled_ = queue_.front().ball;
            queue_.erase(queue_.begin());
        }
    }
}

void PoolRack::move(Entry& e, double dt) {
    const double column = columnX();
    if (!passed(e.position.x, column - TURN_START * d_)) {
        e.position.x += SPEED * dt * d_;
    } else if (!passed(e.position.x, column)) {
        // Heading runs from 0, or PI when mirrored, to straight down at PI/2. The curve's radius,
        // 1.568 / 8 = 0.196, exceeds the 0.1699 left to the column, so with short frames x arrives
        // first and the last branch then snaps it to the column.
        const double down = PI / 2;
        if (d_ > 0) {
            e.heading += TURN_RATE * dt;
            if (e.heading >= down) {
                e.heading = down;
                e.position.x = column;
            }
        } else {
            e.heading -= TURN_RATE * dt;
            if (e.heading <= down) {
                e.heading = down;
                e.position.x = column;
            }
        }
        e.position.x += SPEED * dt * std::cos(e.heading);
        e.position.y += SPEED * dt * std::sin(e.heading);
    } else {
        e.position.x = column;
        e.position.y += SPEED * dt;
    }
    e.ball->setDirty();
}

PoolRack::Entry* PoolRack::find(const Ball& ball) {
    for (List* list : {&rolling_, &queue_, &stack_})
        for (Entry& e : *list)
            if (e.ball == &ball) return &e;
    return nullptr;
}

bool PoolRack::contains(const Ball& ball) {
    found_ = find(ball);
    return found_ != nullptr;
}

void PoolRack::setXY(const Ball& ball, platform::Vec2& position) {
    // Falls back to a search when contains() last asked about another ball or the lists have
    // changed since.
    Entry* e = found_ && found_->ball == &ball ? found_ : find(ball);
    if (e) position.setTo(e->position);
}
