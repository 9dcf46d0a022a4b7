#pragma once
#include <memory>

#include "billiard/world/ball/Ball.h"

// The balls of a world linked in ball-index order; never reordered.
class BallList {
public:
    std::shared_ptr<Ball> head;
    std::shared_ptr<Ball> tail;

    void add(const std::shared_ptr<Ball>& ball) {
        if (!head) {
            head = ball;
        } else {
            tail->next = ball;
        }
        tail = ball;
    }
    // Unlinks every ball (head and tail cleared).
    void clear() {
        std::shared_ptr<Ball> b = head;
        while (b) {
            std::shared_ptr<Ball> n = b->next;
            b->next.reset();
            b = n;
        }
        head.reset();
        tail.reset();
    }
};
