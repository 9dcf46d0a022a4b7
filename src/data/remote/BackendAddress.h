#pragma once
#include <optional>
#include <string>
#include <vector>

// Where this build's back end is: the build type's address, or, in debug
// builds and the local test build type, a loopback address given on the
// command line (--backend URL) or in the environment (POCKETLINE_BACKEND).
// Only those builds may speak plain http, and only to loopback.
class BackendAddress {
public:
    static constexpr const char* FLAG = "--backend";
    static constexpr const char* ENV = "POCKETLINE_BACKEND";

    // Debug builds and the local test build type.
    static bool loopbackAllowed();

    // The base address (ends with "/"): the override when one is set, else the
    // environment's when allowed and valid, else the build type's.
    static std::string base();

    // Sets the override. Refused (false, with a reason) when this build takes
    // none or the address is not http(s) to a loopback host. An empty text
    // clears it.
    static bool setOverride(const std::string& url, std::string& error);
    // Looks for FLAG among the arguments; false (with a reason) when it is
    // there but refused or lacks its value.
    static bool applyArguments(const std::vector<std::string>& args, std::string& error);

    // "http://127.0.0.1:8180/" from an address given with or without the
    // final slash; none when it is not http(s) to a loopback host or carries
    // a path, query, fragment or user part.
    static std::optional<std::string> normaliseLoopback(const std::string& url);
    // "scheme://host[:port]" of an address, lower-cased; none when unreadable.
    static std::optional<std::string> originOf(const std::string& url);
};
