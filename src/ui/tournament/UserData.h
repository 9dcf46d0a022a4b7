#pragma once
#include <cstdint>
#include <string>

// One participant of a league's tournament, from a participant record of the
// tournament answers (`id`, `u`, `cp`, `a`, `i`).
struct UserData {
    std::int32_t id = 0;
    std::string username;
    std::int32_t cups = 0;
    std::int32_t avatar = 0;
    std::int32_t placement = 0;  // kept; nothing shows it
};
