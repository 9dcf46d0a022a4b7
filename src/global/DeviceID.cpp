/*
 * Finds the device's identifier by three routes in turn: a hash of the machine's identifier, the
 * value saved earlier, or a new random value that is hashed and saved. New values from the first
 * and last routes go through derive, so they have the same form. Failure messages gather in one
 * string, which is logged only when no route gives a result.
 */
#include "global/DeviceID.h"

#include <random>

#include "Log.h"
#include "data/local/LocalStorage.h"
#include "data/model/JsonReader.h"
#include "encryption/Sha256.h"
#include "platform/runtime/DeviceIdentity.h"

namespace {

// Names this application in the keyed hash; changing it changes every device's identifier.
constexpr const char* APPLICATION_KEY = "pocketline device identifier 1";

bool isHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string randomSeed() {
    std::random_device device;
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        const unsigned v = device();
        // Takes the low byte first, so 0x11223344 adds 44, 33, 22, 11; eight words give a 32-byte
        // seed.
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>(v >> (8 * k) & 0xFF);
    }
    return bytes;
}

} // namespace

std::string DeviceID::derive(const std::string& machineId) {
    // SHA-256 gives 64 hex digits; the first 32 keep 128 bits.
    return Sha256::hex(Sha256::hmac(machineId, APPLICATION_KEY)).substr(0, 32);
}

std::optional<std::string> DeviceID::getDeviceID() {
    std::string error;
    if (auto machine = platform::DeviceIdentity::machineId(&error)) return derive(*machine);
    try {
        LocalStorage storage;
        std::optional<std::string> stored;
        if (auto vo = storage.load(FILE_NAME)) JsonReader::read(*vo, "id", stored);
        // A stored value that is not exactly 32 lower-case hex digits counts as absent and is
        // overwritten below.
        if (stored && isHex32(*stored)) return stored;
        const std::string id = derive(randomSeed());
        storage.save(nlohmann::json{{"id", id}}, FILE_NAME);
        // Reads the file back, so an id that was not kept, and would differ on the next call, is
        // never returned.
        std::optional<std::string> check;
        if (auto vo = storage.load(FILE_NAME)) JsonReader::read(*vo, "id", check);
        if (check == id) return id;
        error += "; no stored identifier";
    } catch (const std::exception& e) {
        error += std::string("; ") + e.what();
    }
    Log::e("[ERROR] GET DEVICE ID: " + error);
    return std::nullopt;
}
