/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decoding first filters
 * and pads the text, because EVP_DecodeBlock takes whole groups of four characters.
 */
#include "encryption/Base64.h"

#include <openssl/evp.h>

std::string Base64::encode(const std::string& bytes) {
    // Each started group of 3 bytes gives 4 characters, so 5 bytes give 8. The null that
    // EVP_EncodeBlock adds lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

std::string Base64::decode(const std::string& text) {
    // Only the alphabet up to the padding counts; a last lone character
    // carries less than a byte and is dropped.
    std::string clean;
    for (char c : text) {
        if (c == '=') break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/')
            clean += c;
    }
    if (clean.size() % 4 == 1) clean.pop_back();
    // EVP_DecodeBlock counts padding as data, so the true length is taken beforehand: 7 characters
    // give 3 + 2 = 5 of the 6 bytes decoded.
    const std::size_t bytes = clean.size() / 4 * 3 + (clean.size() % 4 == 0 ? 0 : clean.size() % 4 - 1);
    while (clean.size() % 4 != 0) clean += '=';
    std::string out(clean.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size())) < 0)
        return {};
    out.resize(bytes);
    return out;
}
