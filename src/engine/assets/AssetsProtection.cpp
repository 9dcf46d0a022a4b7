/*
 * Compares file sizes with a map built from the packaged entries on first use.
 */
#include "engine/assets/AssetsProtection.h"

const std::unordered_map<std::string, std::uint32_t>& AssetsProtection::assets() {
    static const std::unordered_map<std::string, std::uint32_t> table = [] {
        std::unordered_map<std::string, std::uint32_t> t;
        // If a URL occurs twice, emplace keeps the first size and ignores the later one.
        for (const Entry& e : packagedEntries()) t.emplace(e.url, e.size);
        return t;
    }();
    return table;
}

bool AssetsProtection::differs(const std::string& url, std::uint64_t bytesRead) {
    const auto& table = assets();
    auto it = table.find(url);
    return it != table.end() && it->second != bytesRead;
}
