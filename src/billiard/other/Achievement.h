#pragma once
#include <functional>
#include <vector>

#include "billiard/GameplayCallbacks.h"

class IAchievementGame;

// The base of an honor detector: it follows the match's hook lists and, once
// earned, unhooks itself and reports its id (at most once per match).
class Achievement {
public:
    Achievement(unsigned id, std::function<void(unsigned)> onUnlock, IAchievementGame& game)
        : id_(id), onUnlock_(std::move(onUnlock)), game_(game) {}
    virtual ~Achievement();
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    unsigned id() const { return id_; }
    bool unlocked() const { return unlocked_; }
    void unlock();

protected:
    bool isLocalTurn() const;
    bool isTableOpen() const;
    bool isLegal(int ballIndex) const;
    GameplayCallbacks& hooks();
    // Remembers the hook so that unlocking and destruction remove it.
    template <typename List, typename Fn>
    void hook(List& list, Fn fn) {
        auto h = list.add(std::move(fn));
        removers_.push_back([&list, h] { list.remove(h); });
    }

private:
    void unhookAll();
    unsigned id_;
    std::function<void(unsigned)> onUnlock_;
    IAchievementGame& game_;
    std::vector<std::function<void()>> removers_;
    bool unlocked_ = false;
};
