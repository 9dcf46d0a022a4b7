// Fuzz target: the match room's messages and records, read by their decoders
// and handled by a live online match (see RoomMessageFuzz.h for the input's form).
#include "RoomMessageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roomfuzz::run(data, size);
    return 0;
}
