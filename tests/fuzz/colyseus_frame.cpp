// Frames from the multiplayer service as the client reads them: every frame
// reads as one kind or as unreadable, and a readable room message encodes
// back to the same message.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/multiplayer/ColyseusProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::colyseus;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Frame f = decodeFrame(bytes);
    if (f.kind == Frame::Kind::RoomData) {
        if (f.message.args.size() > MAX_ARGS) std::abort();
        Frame again = decodeFrame(encodeServerRoomData(f.message));
        if (again.kind != Frame::Kind::RoomData || !(again.message == f.message)) std::abort();
    }
    return 0;
}
