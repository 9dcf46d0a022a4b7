#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The expected byte count of every packaged file that start-up loads as part
// of a folder, keyed by its "app:/" URL. The table is written by the asset
// build from the files it packaged, so each build checks its own files.
class AssetsProtection {
public:
    struct Entry {
        const char* url;
        std::uint32_t size;
    };

    // Built once on first use; never changes afterwards.
    static const std::unordered_map<std::string, std::uint32_t>& assets();

    // The size test: true when the URL has an entry (exact text) whose size
    // differs from `bytesRead`.
    static bool differs(const std::string& url, std::uint64_t bytesRead);

    // The build's entries (generated source).
    static const std::vector<Entry>& packagedEntries();
};
