#pragma once
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The logging facade. Silent in release builds (`ON` is false there); the
// arguments are still evaluated by the caller. Never pass a login token, a
// password (plain or scrambled), a form field or an answer text.
class Log {
public:
#ifdef NDEBUG
    static constexpr bool ON = false;
#else
    static constexpr bool ON = true;
#endif

    // "[" time of day "]" followed by the values, separated by blanks.
    template <typename... T>
    static void d(const T&... values) {
        if (!ON) return;
        std::vector<std::string> parts{toText(values)...};
        std::string line = "[" + timeOfDay() + "]";
        for (auto& p : parts) line += " " + p;
        write(line);
    }
    template <typename T>
    static void e(const T& value, bool condition = true) {
        if (!ON || !condition) return;
        d("3:" + toText(value));
    }
    static void i(const std::string& text, bool condition = true) {
        if (!ON || !condition) return;
        d("0:" + text);
    }
    // The text with its "$$" placeholders filled in order; no time stamp.
    template <typename... T>
    static void dd(const std::string& text, const T&... values) {
        if (ON) write(fill(text, {toText(values)...}));
    }
    template <typename... T>
    static void ii(const std::string& text, const T&... values) {
        if (ON) write("0:" + fill(text, {toText(values)...}));
    }
    template <typename... T>
    static void ee(const std::string& text, const T&... values) {
        if (ON) write("3:" + fill(text, {toText(values)...}));
    }
    // A text as `d` writes it; an object one line per key.
    static void traceObject(const nlohmann::json& object);

    // Replaces each "$$" in turn by the next value; values left over are
    // appended as ", " + value.
    static std::string fill(const std::string& text, const std::vector<std::string>& values);

    // Where lines go (standard error by default); tests capture them here.
    static void setSink(std::function<void(const std::string&)> sink);

    template <typename T>
    static std::string toText(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            return v.is_string() ? v.template get<std::string>() : v.dump();
        } else if constexpr (std::is_convertible_v<T, std::string>) {
            return std::string(v);
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }

private:
    static void write(const std::string& line);
    static std::string timeOfDay();
};
