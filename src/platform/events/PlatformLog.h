#pragma once
#include <functional>
#include <string>

namespace platform {

// Where platform modules report failures they swallow (a file that would not
// open, a GL error). The game installs its own sink; by default lines go to
// standard error. Never pass tokens, passwords, form fields or answer texts.
void logError(const std::string& line);
void setErrorSink(std::function<void(const std::string&)> sink);

} // namespace platform
