#pragma once
#include <string>

// Standard Base64 (RFC 4648, "+", "/", "=" padding) of a text's bytes.
class Base64 {
public:
    static std::string encode(const std::string& bytes);
    // Characters outside the alphabet are skipped; decoding stops at the padding.
    static std::string decode(const std::string& text);
};
