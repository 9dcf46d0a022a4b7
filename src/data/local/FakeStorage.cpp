/*
 * Logs each request and does nothing more; a load finds nothing and a delete answers false, so
 * callers need no special case.
 */
#include "data/local/FakeStorage.h"

#include "Log.h"

void FakeStorage::save(const nlohmann::json&, const std::string& name, Access) { Log::d("fake write to " + name); }

bool FakeStorage::del(const std::string& name) {
    Log::d("fake delete to " + name);
    return false;
}

std::optional<nlohmann::json> FakeStorage::load(const std::string& name) {
    Log::d("fake load " + name);
    return std::nullopt;
}
