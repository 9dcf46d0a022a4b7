#pragma once
#include <optional>
#include <string>

// The device's identifier as the account requests and the one-time account
// lookup send it. It is derived from the machine's own identifier through a
// keyed hash of this application, so the machine's identifier never leaves
// the device and other applications cannot link the two. A machine without
// one gets a random identifier, kept in the file "device".
class DeviceID {
public:
    static constexpr const char* FILE_NAME = "device";

    // 32 lower-case hex digits, the same on every call; none (with an error
    // line) when neither a machine identifier nor a stored one can be had.
    static std::optional<std::string> getDeviceID();

    // The identifier derived from a machine identifier.
    static std::string derive(const std::string& machineId);
};
