#pragma once
#include <optional>
#include <string>

// The login token's local file "token": an object with the one key `token`,
// readable by the owner only. Errors are swallowed: a missing or unreadable
// file reads as no token.
class TokenMaster {
public:
    static constexpr const char* FILE_NAME = "token";

    static std::optional<std::string> loadToken();
    static void saveToken(const std::string& token);
    static void deleteToken();
};
