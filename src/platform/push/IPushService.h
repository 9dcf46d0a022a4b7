#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The push-notification service as the device reaches it: registration,
// tags on the device's record, and notifications posted for later delivery.
// Every operation does nothing on a device the service does not support.
class IPushService {
public:
    using IdsCallback = std::function<void(const std::string& playerId, const std::string& pushToken)>;
    using ReceivedCallback = std::function<void(const std::string& message)>;
    // Exactly one of the two answers is set: the service's own answer, or its error.
    using PostCallback = std::function<void(const nlohmann::json* success, const nlohmann::json* error)>;

    virtual ~IPushService() = default;
    virtual bool isSupported() const = 0;
    // With it on, the device registers with the service at initialisation.
    virtual void setAutoRegister(bool on) = 0;
    virtual void init(const std::string& appId) = 0;
    // Called once the device is registered (at once when it already is), and
    // again whenever the token changes.
    virtual void idsAvailable(IdsCallback callback) = 0;
    // One callback for the pushes that arrive while the application runs; an
    // empty one removes it.
    virtual void setReceivedCallback(ReceivedCallback callback) = 0;
    virtual void sendTag(const std::string& key, const std::string& value) = 0;
    virtual void postNotification(const nlohmann::json& notification, PostCallback done) = 0;
    // Every callback stops; `init` must run again before further use.
    virtual void dispose() = 0;
};

} // namespace platform
