#include "data/remote/PurchaseKey.h"

#include <array>
#include <cstdint>
#include <random>

#include <openssl/rand.h>

std::string PurchaseKey::make() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without the system's generator the device's entropy source still
        // gives keys that two purchases do not share.
        std::random_device device;
        for (auto& b : bytes) b = static_cast<unsigned char>(device() & 0xff);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    key.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        key.push_back(digits[b >> 4]);
        key.push_back(digits[b & 0x0f]);
    }
    return key;
}
