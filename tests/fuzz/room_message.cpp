// Room messages of the match joiners as the service would send them: the
// frame is read, then the greeting and the rejoin greeting are read from it.
// Nothing may crash, and a readable greeting holds values in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/playerio/MatchWelcome.h"
#include "platform/multiplayer/ColyseusProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::colyseus;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Frame f = decodeFrame(bytes);
    if (f.kind != Frame::Kind::RoomData) return 0;
    std::string why;
    if (auto w = MatchWelcome::read(f.message, why)) {
        if (w->table < 0 || w->table > 3 || !std::isfinite(w->seed)) std::abort();
        if (!w->ud.is_object() || !w->oppud.is_object()) std::abort();
    }
    if (const std::string* text = f.message.getString(0)) {
        if (auto w = MatchWelcome::readCommon(*text, f.message.getBoolean(1).value_or(false), why)) {
            for (const auto& t : w->totalTimes)
                if (t && !std::isfinite(*t)) std::abort();
        }
    }
    return 0;
}
