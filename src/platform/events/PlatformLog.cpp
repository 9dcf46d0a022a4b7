/*
 * Passes error lines to the installed sink, or to standard error while none is set; setting an
 * empty sink brings that default back.
 */
#include "platform/events/PlatformLog.h"

#include <cstdio>

namespace platform {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

void logError(const std::string& line) {
    if (sink()) sink()(line);
    else std::fprintf(stderr, "[platform] %s\n", line.c_str());
}

void setErrorSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

} // namespace platform
