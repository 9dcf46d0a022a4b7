/*
 * Computes SHA-256 digests and keyed HMACs through OpenSSL's one-shot calls. Both come back as 32
 * raw bytes, which hex turns into text.
 */
#include "encryption/Sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

Sha256::Digest Sha256::hash(const std::string& bytes) {
    Digest out{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

Sha256::Digest Sha256::hmac(const std::string& key, const std::string& message) {
    Digest out{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), out.data(), &length);
    return out;
}

std::string Sha256::hex(const Digest& digest) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        // The high four bits come first, so byte 175 becomes "af" and a digest becomes 64
        // lowercase characters.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
