#pragma once
#include <string>

// A failure told to the player: a notification with the message under
// "Warning!" in the current language, which its OK removes. Does nothing
// without the application's popups.
void showWarningNotification(const std::string& message);
