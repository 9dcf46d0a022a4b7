#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A store of small local files, each holding one JSON value under a file name.
// No storage error reaches the caller: a failed save leaves the old file (or
// none), a failed load answers none, a failed delete answers false.
class IStorage {
public:
    // Who may read a saved file: the default, or the owner only (mode 0600,
    // for files that hold the login token).
    enum class Access { Default, OwnerOnly };

    virtual ~IStorage() = default;
    virtual void save(const nlohmann::json& value, const std::string& name, Access access = Access::Default) = 0;
    virtual bool del(const std::string& name) = 0;
    virtual std::optional<nlohmann::json> load(const std::string& name) = 0;
};
