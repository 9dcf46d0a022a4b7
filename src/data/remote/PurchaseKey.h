#pragma once
#include <string>

// The key that makes a purchase happen once: a shop makes one when the player
// presses buy and sends it with every retry of that same purchase, so an
// answer lost on the way and sent again is not charged twice. A new press of
// buy makes a new key.
class PurchaseKey {
public:
    // 128 random bits as 32 lower-case hexadecimal digits.
    static std::string make();
};
