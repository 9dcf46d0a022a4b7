#pragma once
#include <array>
#include <cstdint>
#include <string>

// SHA-256 and HMAC-SHA-256 (FIPS 180-4, RFC 2104) of byte texts.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    static Digest hash(const std::string& bytes);
    static Digest hmac(const std::string& key, const std::string& message);
    static std::string hex(const Digest& digest);
};
