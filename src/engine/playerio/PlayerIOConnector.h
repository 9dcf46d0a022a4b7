#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/multiplayer/MultiplayerService.h"

// The one authenticated client of the multiplayer service (`App.playerio`):
// connects as the logged-in player and hands out the room API, the object
// store and the game-request inbox.
class PlayerIOConnector {
public:
    using Connected = std::function<void()>;
    using Failed = std::function<void(const platform::ServiceError&)>;
    using TokenSource = std::function<std::string()>;

    // The service and where its rooms are; the login token is read through
    // `tokenSource` at each authentication (the stored token by default).
    explicit PlayerIOConnector(std::shared_ptr<platform::IMultiplayerService> service,
                               std::optional<std::string> developmentServer = std::nullopt,
                               TokenSource tokenSource = nullptr);

    // "u" followed by the own user id.
    static std::string serviceUserId();

    void assertConnection(Connected onConnected, Failed onFailure = nullptr);

    bool connected() const { return client_ != nullptr; }
    // Valid once connected.
    platform::IMultiplayer& multiplayer() { return client_->multiplayer(); }
    platform::IObjectStore& bigDB() { return client_->bigDB(); }
    platform::IGameRequests& gameRequests() { return client_->gameRequests(); }
    const std::shared_ptr<platform::IServiceClient>& client() const { return client_; }

    const std::shared_ptr<platform::IMultiplayerService>& service() const { return service_; }
    void setTokenSource(TokenSource source) { tokenSource_ = std::move(source); }
    void setGameId(std::string id) { gameId_ = std::move(id); }
    // The back end's API root that rooms are told about (`backendUrl`).
    const std::string& apiUrl() const { return apiUrl_; }
    void setApiUrl(std::string url) { apiUrl_ = std::move(url); }
    // Where rooms are reached ("host:port"); none for the service's own.
    const std::optional<std::string>& developmentServer() const { return developmentServer_; }

private:
    std::shared_ptr<platform::IMultiplayerService> service_;
    std::optional<std::string> developmentServer_;
    TokenSource tokenSource_;
    std::string gameId_;
    std::string apiUrl_;
    std::shared_ptr<platform::IServiceClient> client_;
    std::string clientToken_;  // the login token client_ was authenticated with
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
