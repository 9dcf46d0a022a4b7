#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/push/IPushService.h"
#include "ui/notifications/IPushNotificationManager.h"

// `App.overlay.push`: registers the device with the push service, tags it
// with the interface language and the player's id, and schedules the
// free-energy reminder to the player's own device. A reminder asked for
// before the service has reported the device's ids waits for them (the
// latest one only) rather than going out addressed to nobody.
class PushNotificationManager : public IPushNotificationManager {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    // The reminder's title and text, read when it is posted.
    using Texts = std::function<std::pair<std::string, std::string>()>;

    PushNotificationManager(std::shared_ptr<platform::IPushService> service, std::string appId, Texts texts,
                            Now now = [] { return std::chrono::system_clock::now(); });
    // The build's client: the desktop service beside the back end, the app
    // id from the build settings, the texts from the configuration.
    static std::shared_ptr<PushNotificationManager> makeDefault();

    void init() override;
    void setLanguage(const std::string& code) override;
    void setUserId(std::int64_t id) override;
    void scheduleFreeEnergyNotification(double seconds) override;
    void purge() override;

    const std::optional<std::string>& oneSignalID() const { return playerId_; }
    const std::optional<std::string>& pushToken() const { return token_; }
    bool initialised() const { return initialised_; }
    const std::optional<std::string>& waitingLanguage() const { return waitingLanguage_; }
    bool reminderWaiting() const { return waitingReminder_.has_value(); }

    // The reminder object for the device `playerId`, due at `at`.
    nlohmann::json reminder(const std::string& playerId, std::chrono::system_clock::time_point at) const;
    // "Sun Dec 27 10:12:04 2026 UTC": weekday, month, day, time, year and "UTC".
    static std::string utcText(std::chrono::system_clock::time_point at);

private:
    void post(std::chrono::system_clock::time_point at);

    std::shared_ptr<platform::IPushService> service_;
    std::string appId_;
    Texts texts_;
    Now now_;
    bool initialised_ = false;
    std::optional<std::string> waitingLanguage_;
    std::optional<std::string> playerId_, token_;
    std::optional<std::chrono::system_clock::time_point> waitingReminder_;
    // Calls from the service after this manager is gone do nothing.
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
