#pragma once
#include <cstdint>
#include <string>

// The push client as the application core uses it.
class IPushNotificationManager {
public:
    virtual ~IPushNotificationManager() = default;
    // Starts the client once; later calls do nothing until a purge.
    virtual void init() {}
    // Sends the "lang" tag when started, else holds the code until init.
    virtual void setLanguage(const std::string& code) = 0;
    // Sends the "user_id" tag when started; dropped before that.
    virtual void setUserId(std::int64_t id) { (void)id; }
    virtual void scheduleFreeEnergyNotification(double seconds) = 0;
    // Stops the client: init must run again.
    virtual void purge() {}
};
