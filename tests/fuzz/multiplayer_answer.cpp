// Answers of the multiplayer service's HTTP routes as the client reads them:
// the envelope, the seat reservation, loaded store objects and the inbox.
// Nothing may crash; what is read keeps the shapes the readers promise.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/multiplayer/ServiceAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::service_answers;
    platform::HttpResponse r;
    r.status = size > 0 && data[0] == '!' ? 403 : 200;
    r.body.assign(reinterpret_cast<const char*>(data), size);
    platform::ServiceError err;
    auto j = readAnswer(r, err);
    if (!j) return 0;
    if (auto seat = readSeat(*j, err)) {
        if (!isPathId(seat->roomId) || !isPathId(seat->processId) || !isPathId(seat->sessionId)) std::abort();
    }
    const std::vector<std::string> keys = {"12", "34", "12"};
    if (auto loaded = readLoaded(*j, "ChallengePings", keys, err)) {
        if (loaded->size() != keys.size()) std::abort();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if ((*loaded)[i] && ((*loaded)[i]->key != keys[i] || (*loaded)[i]->data.contains("key"))) std::abort();
    }
    if (auto requests = readRequests(*j, err)) {
        for (const auto& q : *requests)
            if (!isFlatData(q.data)) std::abort();
    }
    return 0;
}
