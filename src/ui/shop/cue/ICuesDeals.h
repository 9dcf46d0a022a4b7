#pragma once
#include <functional>

// The three deals a cue row can start; the cue shop carries them out. The
// success callback runs once, on success, before the answer is applied;
// nothing is reported on a failure.
class ICuesDeals {
public:
    using SuccessCallback = std::function<void()>;
    virtual ~ICuesDeals() = default;
    // Buys the premium cue `id` for gold, after a confirmation.
    virtual void buy(int id, SuccessCallback successCallback) = 0;
    // Recharges the owned, depleted cue `id` for energy.
    virtual void recharge(int id, SuccessCallback successCallback) = 0;
    // Makes the owned cue `id` the one played with.
    virtual void equip(int id, SuccessCallback successCallback) = 0;
};
