#pragma once
#include <nlohmann/json.hpp>

// The join data a connector presents when it enters a room: an open record.
class UserJoinData {
public:
    // `id`, `name`, `rank` (cups) and `appVerson` of the own user.
    static UserJoinData MakeDefault();
    // Copies every key of `properties` (an object) into the record.
    UserJoinData& add(const nlohmann::json& properties);

    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

private:
    nlohmann::json data_ = nlohmann::json::object();
};
