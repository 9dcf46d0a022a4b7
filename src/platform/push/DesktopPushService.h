#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/events/LifeToken.h"
#include "platform/http/HttpClient.h"
#include "platform/push/IPushService.h"

namespace platform {

// The desktop's push service: the local stand-in's JSON endpoints under
// "<base>push/". Registration asks for a player id and a token once per
// process; tags given before the ids are known are sent once they are (the
// latest value of each key). Nothing arrives on the desktop.
class DesktopPushService : public IPushService {
public:
    // `baseUrl` ends with "/".
    DesktopPushService(std::string baseUrl, std::shared_ptr<HttpClient> client);

    bool isSupported() const override { return true; }
    void setAutoRegister(bool on) override { autoRegister_ = on; }
    void init(const std::string& appId) override;
    void idsAvailable(IdsCallback callback) override;
    void setReceivedCallback(ReceivedCallback callback) override { received_ = std::move(callback); }
    void sendTag(const std::string& key, const std::string& value) override;
    void postNotification(const nlohmann::json& notification, PostCallback done) override;
    void dispose() override;

    bool initialised() const { return initialised_; }
    const std::optional<std::string>& playerId() const { return playerId_; }

    // An id or token the service answered with: printable ASCII, at most 64
    // characters, the id also safe as one path segment.
    static bool isServiceId(const std::string& text);

private:
    void registerDevice();
    void flushTags();
    void post(const std::string& path, const nlohmann::json& body, std::function<void(const HttpResponse&)> done);

    std::string base_;
    std::shared_ptr<HttpClient> client_;
    bool autoRegister_ = false;
    bool initialised_ = false;
    bool registering_ = false;
    std::string appId_;
    std::optional<std::string> playerId_, token_;
    IdsCallback ids_;
    ReceivedCallback received_;
    std::map<std::string, std::string> waitingTags_;
    // Answers after a dispose find nothing to do.
    LifeToken life_;
};

} // namespace platform
