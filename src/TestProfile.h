#pragma once
#include <filesystem>
#include <string>

// A test run's own corner of the machine: the storage folder is the given
// folder, the machine id is one kept in it (made once, random), and opened
// links are appended to its file "links" instead of being opened. Several
// clients on one machine then never share files or a device id.
class TestProfile {
public:
    static constexpr const char* MACHINE_ID_FILE = "machine-id";
    static constexpr const char* LINKS_FILE = "links";
    // Applies the profile; false (with `error`) when the folder cannot be used.
    static bool apply(const std::filesystem::path& dir, std::string& error);
};
