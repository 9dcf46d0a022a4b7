/*
 * Starts a join record from the own user, when the app holds one, and lays a caller's further keys
 * over it.
 */
#include "engine/playerio/UserJoinData.h"

#include "App.h"
#include "data/user/UserDataContext.h"
#include "global/URLs.h"

UserJoinData UserJoinData::MakeDefault() {
    UserJoinData d;
    // These values stand when there is no app or user data, so the four keys are present either
    // way.
    std::uint32_t id = 0, cups = 0;
    std::string name;
    if (App::hasInstance()) {
        if (const auto& u = App::_I_().user->userData()) {
            id = u->id;
            cups = u->cups;
            name = u->username.value_or("");
        }
    }
    d.data_["id"] = id;
    d.data_["name"] = name;
    d.data_["rank"] = cups;
    d.data_["appVerson"] = URLs::APP_VERSION;
    return d;
}

UserJoinData& UserJoinData::add(const nlohmann::json& properties) {
    // A key already held is overwritten; anything but an object changes nothing.
    if (properties.is_object())
        for (const auto& [k, v] : properties.items()) data_[k] = v;
    return *this;
}
