/*
 * Formats debug lines and sends them to a replaceable sink, or to standard error when none is set.
 * The templates in the header turn values into text, and their output passes through the single
 * write function here.
 */
#include "Log.h"

#include <chrono>
#include <cstdio>

namespace {
// A function-local static is built on first use, so logging works even during the start-up of
// other static objects. Setting an empty function brings standard error back.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}

std::string typeName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::object: return "object";
    case nlohmann::json::value_t::array: return "array";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::boolean: return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "int";
    case nlohmann::json::value_t::number_float: return "number";
    default: return "null";
    }
}
} // namespace

void Log::setSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

void Log::write(const std::string& line) {
    if (sink()) sink()(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

std::string Log::timeOfDay() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// "hit $$" with 3 and 4 gives "hit 3, 4"; "$$ of $$" with only 3 gives "3 of $$", as placeholders
// without a value stay in the text.
std::string Log::fill(const std::string& text, const std::vector<std::string>& values) {
    std::string out = text;
    std::size_t next = 0, from = 0;
    while (next < values.size()) {
        auto at = out.find("$$", from);
        if (at == std::string::npos) break;
        out.replace(at, 2, values[next]);
        from = at + values[next].size();  // never re-scan a filled value
        ++next;
    }
    for (; next < values.size(); ++next) out += ", " + values[next];
    return out;
}

void Log::traceObject(const nlohmann::json& object) {
    if (!ON) return;
    // A value that is not an object has no keys to walk, so it goes out as one time-stamped line;
    // the per-key lines below carry no time.
    if (!object.is_object()) {
        d(toText(object));
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        write("[" + typeName(it.value()) + "] " + it.key() + " => " + toText(it.value()));
}
