#pragma once
#include <string>

#include "global/URLs.h"

// Scrambles a password before it is sent: each character is shifted by a key
// character (position i uses the key character before position i, wrapping,
// so position 0 uses the last one), then the bytes are Base64-encoded. The
// back end reverses it, so every client must scramble exactly so.
class Crypt {
public:
    // The key every password request uses; a build setting.
    static inline const std::string KEY = URLs::PASSWORD_KEY;

    static std::string encrypt(const std::string& str, const std::string& key = URLs::PASSWORD_DEFAULT_KEY);
    static std::string decrypt(const std::string& str, const std::string& key = URLs::PASSWORD_DEFAULT_KEY);
};
