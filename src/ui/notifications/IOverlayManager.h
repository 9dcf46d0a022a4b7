#pragma once
#include <string>

#include "ui/notifications/IPushNotificationManager.h"

// The top layer as the application core uses it.
class IOverlayManager {
public:
    virtual ~IOverlayManager() = default;
    // Removes the tap line and the toast, drops challenge and honor cards, stops the push client.
    virtual void purge() = 0;
    // One toast at a time; length 0 keeps it 2 s, 1 keeps it 3.5 s, others 10 s.
    virtual void toast(const std::string& text, int length) = 0;
    virtual IPushNotificationManager& push() = 0;
};
