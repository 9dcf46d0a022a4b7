#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The machine's own identifier as the system gives it (on Linux the contents
// of /etc/machine-id). It is private to the machine: callers derive their own
// identifier from it and never send it anywhere.
class DeviceIdentity {
public:
    // The identifier (32 lower-case hex digits), or none when it cannot be read
    // or is not of that form; `error` then says why.
    static std::optional<std::string> machineId(std::string* error = nullptr);

    // Reads the identifier from another file (tests).
    static void setMachineIdPath(const std::filesystem::path& path);
    static void reset();
};

} // namespace platform
