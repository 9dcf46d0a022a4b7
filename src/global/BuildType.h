#pragma once
#include <optional>
#include <string>

// One row of the build-type table: where this build's back end and
// multiplayer service are.
struct BuildType {
    std::string apiBaseUrl;               // ends with "/"; the HTTP client appends "api"
    std::string pioGameId;                // the game's identifier at the multiplayer service
    std::optional<std::string> pioDevUrl; // development server "host:port", none for the live service
    std::string pushAppId;                // the game's application identifier at the push service
};
