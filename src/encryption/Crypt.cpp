/*
 * Shifts each byte by a key byte and carries the result as Base64; decrypt undoes the two steps in
 * reverse order and needs the same key.
 */
#include "encryption/Crypt.h"

#include <cstdint>

#include "encryption/Base64.h"

namespace {

// Sums wrap at a byte; passwords of letters and digits never reach the wrap.
std::string shift(const std::string& str, const std::string& key, int sign) {
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return str;
    const std::size_t n = key.size();
    std::string out(str.size(), '\0');
    for (std::size_t i = 0; i < str.size(); ++i) {
        // With a key of 3, positions 0, 1, 2, 3 use key bytes 2, 0, 1, 2.
        const auto k = static_cast<std::uint8_t>(key[(i + n - 1) % n]);
        out[i] = static_cast<char>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(str[i]) + sign * k));
    }
    return out;
}

} // namespace

std::string Crypt::encrypt(const std::string& str, const std::string& key) { return Base64::encode(shift(str, key, 1)); }

std::string Crypt::decrypt(const std::string& str, const std::string& key) { return shift(Base64::decode(str), key, -1); }
