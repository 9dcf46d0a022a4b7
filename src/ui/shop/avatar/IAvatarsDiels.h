#pragma once
#include <cstdint>
#include <functional>

// What an avatar card asks of its shop. `successCallback` runs once, when
// the deal succeeded, before its answer is applied; nothing reaches the
// card on a failure.
class IAvatarsDiels {
public:
    virtual ~IAvatarsDiels() = default;
    // Buys avatar `id` for gold, after the player confirms.
    virtual void buy(std::uint32_t id, std::function<void()> successCallback) = 0;
    // Makes the owned avatar `id` the player's, at once.
    virtual void equip(std::uint32_t id, std::function<void()> successCallback) = 0;
};
