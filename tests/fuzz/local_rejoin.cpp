// The rejoin record's file "rejoin" read through its load path, as the main
// menu reads it at build.
#include "FuzzSupport.h"
#include "data/local/LocalStorage.h"
#include "engine/rejoin/AutoRejoinFileManager.h"

namespace {
constexpr std::int64_t NOW = 1'800'000'000'000;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::writeLocalFile(AutoRejoinFileManager::FILE_NAME, data, size);
    AutoRejoinFileManager file(LocalStorage::create(), [] { return NOW; });
    if (auto record = file.getSaved()) {
        // A record that was read names a room and is at most 20 minutes old.
        if (record->roomname.empty()) std::abort();
        if (record->timestamp < static_cast<double>(NOW - AutoRejoinFileManager::MAX_AGE_MS)) std::abort();
        file.clear();
        if (file.getSaved()) std::abort();
    }
    fuzz::removeLocalFiles();
    return 0;
}
