#pragma once
#include <functional>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"

// The two tournament-data requests the live bracket holds as its back end.
class ITournamentBackend {
public:
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;
    virtual ~ITournamentBackend() = default;
    virtual void getTournamentCrrData(int league, OnData onResult, OnFail onFail) = 0;
    virtual void getTournamentAllData(int league, OnData onResult, OnFail onFail) = 0;
};
