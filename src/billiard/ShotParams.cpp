#include "billiard/ShotParams.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/json/JsonParse.h"

namespace {
// The last entry of the array that is not below 0 (entries below 0 count
// frames without a change), kept only when inside 0..max.
int lastSet(const nlohmann::json& o, const char* key, int max) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return -1;
    for (auto e = it->rbegin(); e != it->rend(); ++e) {
        if (!e->is_number()) continue;
        const double v = e->get<double>();
        if (!std::isfinite(v) || v < 0) continue;
        return v <= max ? static_cast<int>(v) : -1;
    }
    return -1;
}
} // namespace

ShotParams ShotParams::fromJson(const std::string& json) {
    ShotParams p;
    const auto o = platform::parseJson(json).value_or(nlohmann::json());
    if (!o.is_object()) return p;
    p.angle = lastSet(o, "a", 9999);
    p.power = lastSet(o, "p", 999);
    auto s = o.find("spin");
    if (s != o.end() && s->is_array() && s->size() >= 2 && (*s)[0].is_number() && (*s)[1].is_number()) {
        const double x = (*s)[0].get<double>(), y = (*s)[1].get<double>();
        if (std::isfinite(x) && std::isfinite(y)) p.spin.set(x, y);
    }
    return p;
}
