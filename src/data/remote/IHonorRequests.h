#pragma once
#include <functional>

// The back end's record of an earned honor ("/setAchievement" with achId).
class IHonorRequests {
public:
    virtual ~IHonorRequests() = default;
    virtual void unlockAchievement(int achId, std::function<void()> onResult, std::function<void()> onFail) = 0;
};
