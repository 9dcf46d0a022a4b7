#pragma once
#include <string>

// The push client as the application core uses it.
class IPushNotificationManager {
public:
    virtual ~IPushNotificationManager() = default;
    // Sends the "lang" tag when started, else holds the code until init.
    virtual void setLanguage(const std::string& code) = 0;
    virtual void scheduleFreeEnergyNotification(double seconds) = 0;
};
