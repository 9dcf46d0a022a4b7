#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http/HttpResponse.h"
#include "platform/multiplayer/MultiplayerService.h"

// Readers of the multiplayer service's HTTP answers (docs/multiplayer.md).
// Each checks every kind and length it takes and answers none, with the
// reason in the error, for anything else.
namespace platform::service_answers {

inline constexpr int BAD_ANSWER = -1;
inline constexpr int NO_ANSWER = -2;
inline constexpr std::size_t MAX_LISTED = 1000;

// The JSON object of an answer: none when the transfer failed, the status is
// not 200, the body is not an object or it holds "error".
std::optional<nlohmann::json> readAnswer(const HttpResponse& response, ServiceError& err);

// Ids that go into a path: letters, digits, '_', '.' and '-', at most 100.
bool isPathId(const std::string& id);
// A flat object of strings, numbers and booleans.
bool isFlatData(const nlohmann::json& data);

struct SeatReservation {
    std::string roomId, processId, sessionId;
    std::optional<std::string> publicAddress;  // "host:port" of the process holding the room
};
std::optional<SeatReservation> readSeat(const nlohmann::json& answer, ServiceError& err);

// One entry per asked key, none where the answer has no object for it.
std::optional<std::vector<std::optional<DatabaseObject>>> readLoaded(const nlohmann::json& answer,
                                                                     const std::string& table,
                                                                     const std::vector<std::string>& keys,
                                                                     ServiceError& err);
std::optional<std::vector<GameRequest>> readRequests(const nlohmann::json& answer, ServiceError& err);

} // namespace platform::service_answers
