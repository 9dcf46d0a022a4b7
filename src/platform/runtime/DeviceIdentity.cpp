/*
 * Reads the machine's identifier from the first line of a file and accepts it only in one
 * normalised form. The path is the system's own unless an override is set.
 */
#include "platform/runtime/DeviceIdentity.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace platform {

namespace {

std::optional<std::filesystem::path>& pathOverride() {
    static std::optional<std::filesystem::path> p;
    return p;
}

} // namespace

std::optional<std::string> DeviceIdentity::machineId(std::string* error) {
    const std::filesystem::path path = pathOverride() ? *pathOverride() : std::filesystem::path("/etc/machine-id");
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "machine id unavailable";
        return std::nullopt;
    }
    std::string id;
    // An empty file leaves the string empty, which the length check below turns away.
    std::getline(in, id);
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    // Lower-casing comes before the checks, so the same identifier written in either case gives
    // one result: "AB" and "ab" both become "ab".
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool hex = id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
    // An image not yet booted holds "uninitialized"; all zeros is no identity either.
    if (!hex || id == std::string(32, '0')) {
        if (error) *error = "machine id not set";
        return std::nullopt;
    }
    return id;
}

void DeviceIdentity::setMachineIdPath(const std::filesystem::path& path) { pathOverride() = path; }

void DeviceIdentity::reset() { pathOverride().reset(); }

} // namespace platform
