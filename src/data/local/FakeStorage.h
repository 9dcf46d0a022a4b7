#pragma once
#include "data/local/IStorage.h"

// The store used when no real storage can be created: it keeps nothing.
class FakeStorage : public IStorage {
public:
    void save(const nlohmann::json& value, const std::string& name, Access access = Access::Default) override;
    bool del(const std::string& name) override;
    std::optional<nlohmann::json> load(const std::string& name) override;
};
