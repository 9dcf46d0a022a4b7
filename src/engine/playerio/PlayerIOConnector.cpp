#include "engine/playerio/PlayerIOConnector.h"

#include "App.h"
#include "Log.h"
#include "data/remote/BackendAddress.h"
#include "data/user/UserDataContext.h"
#include "engine/TokenMaster.h"
#include "global/URLs.h"

PlayerIOConnector::PlayerIOConnector(std::shared_ptr<platform::IMultiplayerService> service,
                                     std::optional<std::string> developmentServer, TokenSource tokenSource)
    : service_(std::move(service)), developmentServer_(std::move(developmentServer)),
      tokenSource_(std::move(tokenSource)), gameId_(URLs::PIO_GAME_ID()),
      apiUrl_(BackendAddress::base() + "api") {
    if (!tokenSource_) tokenSource_ = [] { return TokenMaster::loadToken().value_or(""); };
}

std::string PlayerIOConnector::serviceUserId() {
    std::uint32_t id = 0;
    if (App::hasInstance()) {
        if (const auto& u = App::_I_().user->userData()) id = u->id;
    }
    return "u" + std::to_string(id);
}

void PlayerIOConnector::assertConnection(Connected onConnected, Failed onFailure) {
    const std::string userId = serviceUserId();
    // Before any login ("u0") there is no token to prove anything; the
    // service admits that connection to nothing that needs an account.
    const std::string token = userId == "u0" ? std::string() : tokenSource_();
    // A client is the player's only while it carries the current token: after
    // a sign-out and a new login the service knows the old token no more.
    if (client_ && client_->connectUserId() == userId && clientToken_ == token) {
        if (onConnected) onConnected();
        return;
    }
    if (!service_) {
        Log::ee("PlayerIOConnector: no multiplayer service");
        if (onFailure) onFailure({-1, "no multiplayer service"});
        return;
    }
    std::weak_ptr<int> life = life_;
    service_->authenticate(
        gameId_, "public", userId, token,
        [this, life, userId, token, onConnected](std::shared_ptr<platform::IServiceClient> client) {
            if (life.expired()) return;
            // Two calls made before the first connection was up both
            // authenticate; the later one keeps the client already in use,
            // whose requests under way would be dropped with it.
            if (!(client_ && client_->connectUserId() == userId && clientToken_ == token)) {
                client_ = std::move(client);
                clientToken_ = token;
                client_->setDevelopmentServer(developmentServer_);
                Log::ii("PlayerIOConnector: connected as $$", userId);
            }
            if (onConnected) onConnected();
        },
        [life, onFailure](const platform::ServiceError& error) {
            if (life.expired()) return;
            Log::ee("PlayerIOConnector: connecting failed: $$ $$", error.code, error.message);
            if (onFailure) onFailure(error);
        });
}
