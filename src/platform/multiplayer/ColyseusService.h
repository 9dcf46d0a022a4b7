#pragma once
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace platform {

// The multiplayer service over the room engine's protocol (docs/multiplayer.md):
// authentication, matchmaking, the object store and the inbox as JSON posts
// through the HTTP client; rooms over WebSocket (Boost.Beast) on an io_context
// that poll() moves on, so nothing blocks and every callback runs on the
// caller's thread.
class ColyseusService : public IMultiplayerService {
public:
    // `baseUrl`: the service's address, e.g. "http://127.0.0.1:8180/".
    ColyseusService(std::string baseUrl, std::shared_ptr<HttpClient> http);
    ~ColyseusService() override;
    ColyseusService(const ColyseusService&) = delete;
    ColyseusService& operator=(const ColyseusService&) = delete;

    void authenticate(const std::string& gameId, const std::string& connectionId, const std::string& userId,
                      const std::string& token, ServiceConnected onConnected, ServiceFailed onError) override;
    void poll() override;

    // Open room sockets (tests and benchmarks).
    std::size_t openRooms() const;
    const std::string& baseUrl() const;

    // Polls once a frame from the runtime's frame handlers until detached.
    void attach(Runtime& runtime);
    void detach();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    Runtime* runtime_ = nullptr;
    std::uint64_t frameHandle_ = 0, backgroundHandle_ = 0;
};

} // namespace platform
