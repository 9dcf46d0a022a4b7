/*
 * Chooses the base address for back-end calls and checks the addresses that may replace it. Text
 * is first cut into parts, then judged by scheme, host and rest, and finally rebuilt in one fixed
 * form. An accepted override lives in a process-wide slot that base() consults before the
 * environment and the build's address, so arguments must be applied before the first call that
 * should use them.
 */
#include "data/remote/BackendAddress.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Log.h"
#include "global/URLs.h"
#include "platform/http/HttpClient.h"

namespace {

// A function-local static, so the slot exists whenever it is first used; access to it is not
// locked.
std::optional<std::string>& overrideSlot() {
    static std::optional<std::string> slot;
    return slot;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Scheme and host are in lower case, an IPv6 host is without its brackets, and rest is empty or
// starts with '/', '?' or '#'.
struct Parts {
    std::string scheme, host, port, rest;
};

std::optional<Parts> split(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return std::nullopt;
    Parts p;
    p.scheme = lower(url.substr(0, sep));
    const auto authStart = sep + 3;
    const auto authEnd = url.find_first_of("/?#", authStart);
    std::string auth = url.substr(authStart, authEnd == std::string::npos ? std::string::npos : authEnd - authStart);
    p.rest = authEnd == std::string::npos ? "" : url.substr(authEnd);
    // Only the part before the path is searched, so an '@' further on does not make the address
    // unreadable.
    if (auth.empty() || auth.find('@') != std::string::npos) return std::nullopt;
    // Brackets are handled first because the colons inside an IPv6 host must not be taken for the
    // port separator.
    if (auth.front() == '[') {
        const auto close = auth.find(']');
        if (close == std::string::npos) return std::nullopt;
        p.host = auth.substr(1, close - 1);
        std::string after = auth.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            p.port = after.substr(1);
        }
    } else {
        const auto colon = auth.rfind(':');
        p.host = auth.substr(0, colon);
        if (colon != std::string::npos) p.port = auth.substr(colon + 1);
    }
    if (p.host.empty()) return std::nullopt;
    // An empty port passes and counts as none given.
    if (!std::all_of(p.port.begin(), p.port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        p.port.size() > 5)
        return std::nullopt;
    p.host = lower(p.host);
    return p;
}

} // namespace

bool BackendAddress::loopbackAllowed() {
#ifndef NDEBUG
    return true;
#else
    return URLs::BUILDTYPE == URLs::BUILDTYPE_LOCALHOST_TEST;
#endif
}

std::optional<std::string> BackendAddress::normaliseLoopback(const std::string& url) {
    auto p = split(url);
    if (!p) return std::nullopt;
    if (p->scheme != "http" && p->scheme != "https") return std::nullopt;
    if (!platform::HttpClient::isLoopbackHost(p->host)) return std::nullopt;
    if (!p->rest.empty() && p->rest != "/") return std::nullopt;
    const bool v6 = p->host.find(':') != std::string::npos;
    std::string out = p->scheme + "://" + (v6 ? "[" + p->host + "]" : p->host);
    if (!p->port.empty()) out += ":" + p->port;
    return out + "/";
}

std::optional<std::string> BackendAddress::originOf(const std::string& url) {
    auto p = split(url);
    if (!p) return std::nullopt;
    const bool v6 = p->host.find(':') != std::string::npos;
    std::string out = p->scheme + "://" + (v6 ? "[" + p->host + "]" : p->host);
    if (!p->port.empty()) out += ":" + p->port;
    return out;
}

bool BackendAddress::setOverride(const std::string& url, std::string& error) {
    // Tested before the build check, so clearing works in every build.
    if (url.empty()) {
        overrideSlot().reset();
        return true;
    }
    if (!loopbackAllowed()) {
        error = "this build talks to its own back end only";
        return false;
    }
    auto normal = normaliseLoopback(url);
    if (!normal) {
        error = "the back-end address must be http(s) to a loopback host, such as http://127.0.0.1:8180/";
        return false;
    }
    overrideSlot() = *normal;
    return true;
}

bool BackendAddress::applyArguments(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The flag and its address are two separate arguments; with several flags the last
        // accepted one wins.
        if (args[i] != FLAG) continue;
        if (i + 1 >= args.size()) {
            error = std::string(FLAG) + " needs an address";
            return false;
        }
        if (!setOverride(args[i + 1], error)) return false;
    }
    return true;
}

std::string BackendAddress::base() {
    // No second check is needed, as setOverride stores nothing but normalised loopback addresses.
    if (overrideSlot()) return *overrideSlot();
    if (loopbackAllowed()) {
        // An unset or empty variable is passed over silently; an unusable one is logged, and the
        // build's address is used.
        if (const char* env = std::getenv(ENV); env && *env) {
            if (auto normal = normaliseLoopback(env)) return *normal;
            Log::e(std::string(ENV) + " is not a loopback address; using the build's back end");
        }
    }
    return URLs::URL_API_BASE();
}
