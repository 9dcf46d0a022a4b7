#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/rejoin/AutoRejoinData.h"
#include "engine/rejoin/IRejoinRecord.h"

class IStorage;

// The rejoin record's local file "rejoin": one text, room id "@@" time stamp
// "@@" match type. A record older than 20 minutes reads as none (it stays in
// the file); file failures are swallowed.
class AutoRejoinFileManager : public IRejoinRecord {
public:
    static constexpr const char* FILE_NAME = "rejoin";
    static constexpr std::int64_t MAX_AGE_MS = 1200000;

    using WallClock = std::function<std::int64_t()>;  // Unix milliseconds

    // Without a storage, the local storage folder's; without a clock, the device's.
    explicit AutoRejoinFileManager(std::shared_ptr<IStorage> storage = nullptr, WallClock clock = nullptr);

    void save(const std::string& roomname, std::int32_t matchtype);
    std::optional<AutoRejoinData> getSaved();
    void clear() override;

    // The file's text for a record, and a record read back from a text.
    static std::string encode(const AutoRejoinData& data);
    static AutoRejoinData decode(const std::string& text);

private:
    std::shared_ptr<IStorage> storage_;
    WallClock clock_;
};
