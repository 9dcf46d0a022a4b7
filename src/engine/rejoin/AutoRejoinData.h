#pragma once
#include <cstdint>
#include <string>

// The match room joined last: its id, when (Unix milliseconds of the device)
// and the match type.
struct AutoRejoinData {
    std::string roomname;
    double timestamp = 0;
    std::int32_t matchtype = 1;
};
