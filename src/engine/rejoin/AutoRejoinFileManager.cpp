/*
 * Keeps the last match room as one line of text in storage. Saving stamps the record with the
 * clock and encodes it; reading decodes the text and drops a record without a room or past its
 * age. Both sides use the same clock, so the age is a plain difference in milliseconds.
 */
#include "engine/rejoin/AutoRejoinFileManager.h"

#include <charconv>
#include <chrono>
#include <vector>

#include "Log.h"
#include "data/local/LocalStorage.h"

namespace {

// The result has at least one part, even for an empty text, and decode relies on that when it
// takes the first.
std::vector<std::string> splitAt(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

template <class T>
std::optional<T> readInteger(const std::string& s) {
    T v{};
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    // The whole text must be a number: "12" is read, while "12x", an empty text or a value too
    // large for T gives none.
    if (r.ec != std::errc() || r.ptr != end || s.empty()) return std::nullopt;
    return v;
}

} // namespace

AutoRejoinFileManager::AutoRejoinFileManager(std::shared_ptr<IStorage> storage, WallClock clock)
    : storage_(storage ? std::move(storage) : LocalStorage::create()), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return static_cast<std::int64_t>(
                duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
        };
    }
}

std::string AutoRejoinFileManager::encode(const AutoRejoinData& data) {
    // The cast writes the time without a decimal fraction, which readInteger would refuse on the
    // way back.
    return data.roomname + "@@" + std::to_string(static_cast<std::int64_t>(data.timestamp)) + "@@" +
           std::to_string(data.matchtype);
}

// Takes incomplete texts too: "r1@@5000" gives room r1, time 5000 and match type 1, and "r1" alone
// has time 0.
AutoRejoinData AutoRejoinFileManager::decode(const std::string& text) {
    const auto parts = splitAt(text, "@@");
    AutoRejoinData d;
    d.roomname = parts[0];
    if (parts.size() > 1) {
        auto ts = readInteger<std::int64_t>(parts[1]);
        d.timestamp = ts ? static_cast<double>(*ts) : 0;
    }
    if (parts.size() > 2) {
        auto mt = readInteger<std::int32_t>(parts[2]);
        d.matchtype = mt ? *mt : 1;
    }
    return d;
}

void AutoRejoinFileManager::save(const std::string& roomname, std::int32_t matchtype) {
    AutoRejoinData d{roomname, static_cast<double>(clock_()), matchtype};
    storage_->save(nlohmann::json(encode(d)), FILE_NAME);
}

std::optional<AutoRejoinData> AutoRejoinFileManager::getSaved() {
    auto value = storage_->load(FILE_NAME);
    if (!value || !value->is_string()) return std::nullopt;
    AutoRejoinData d = decode(value->get<std::string>());
    if (d.roomname.empty()) return std::nullopt;
    // With the clock at 2000000 the limit is 800000: a record stamped 800000 is still returned,
    // one stamped 799999 is not.
    if (d.timestamp < static_cast<double>(clock_() - MAX_AGE_MS)) return std::nullopt;
    return d;
}

void AutoRejoinFileManager::clear() { storage_->del(FILE_NAME); }
