#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "billiard/PoolShotReport.h"

// Reads a shot report as a client sends it ({"bpoc", "ppoc", "rail",
// "con1"}): balls 0..15 with one pocket 0..5 each, a cushion count of 0 or
// more, a first contact of -1 or a ball. Anything else is logged and gives none.
struct ShotReportReader {
    static std::optional<PoolShotReport> read(std::string_view text);
    static std::optional<PoolShotReport> readObject(const nlohmann::json& o);
};
