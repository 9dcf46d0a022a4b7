#pragma once
#include <functional>
#include <string>

namespace platform {

// Opens a web or store address with the desktop's handler (xdg-open), started
// with an argument vector, never through a shell. Returns false when the
// address is refused (empty, starting with '-', holding control characters,
// or without a scheme) or the handler could not be started.
bool openLink(const std::string& url);

// Hands every openable address to `recorder` instead of the desktop's
// handler (test runs); an empty function opens links again.
void setLinkRecorder(std::function<void(const std::string&)> recorder);
// The recorder in place (empty when links open), so a second one can pass addresses on.
std::function<void(const std::string&)> linkRecorder();

// The checks openLink applies, for callers and tests.
bool isOpenableLink(const std::string& url);

} // namespace platform
