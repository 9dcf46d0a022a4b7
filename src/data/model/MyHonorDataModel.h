#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// An honor a player holds, with how many times it was earned.
struct MyHonorDataModel {
    std::int32_t id = 0;
    std::int32_t count = 1;

    // A bare number is the honor id earned once; an object carries "id" and "c".
    static MyHonorDataModel parse(const nlohmann::json& d);
};
