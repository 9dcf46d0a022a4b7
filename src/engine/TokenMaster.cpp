/*
 * Keeps one login token in local storage; each call opens its own LocalStorage, so nothing is
 * cached here.
 */
#include "engine/TokenMaster.h"

#include "data/local/LocalStorage.h"

std::optional<std::string> TokenMaster::loadToken() {
    LocalStorage storage;
    auto value = storage.load(FILE_NAME);
    if (!value || !value->is_object()) return std::nullopt;
    auto it = value->find("token");
    // An empty string counts as no token, so a returned value is never empty.
    if (it == value->end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

void TokenMaster::saveToken(const std::string& token) {
    LocalStorage storage;
    storage.save(nlohmann::json{{"token", token}}, FILE_NAME, IStorage::Access::OwnerOnly);
}

void TokenMaster::deleteToken() {
    LocalStorage storage;
    storage.del(FILE_NAME);
}
