#include "billiard/ShotParams.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/json/JsonParse.h"

namespace {
// The last entry of the array that is not below 0 (entries below 0 count
// frames without a change) into `out`, -1 when there is none. False when the
// array is not one of finite numbers or the entry lies beyond `max`.
bool lastSet(const nlohmann::json& o, const char* key, int max, int& out) {
    out = -1;
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& e : *it)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    for (auto e = it->rbegin(); e != it->rend(); ++e) {
        const double v = e->get<double>();
        if (v < 0) continue;
        if (v > max) return false;
        out = static_cast<int>(v);
        return true;
    }
    return true;
}

bool spinPart(const nlohmann::json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= -1 && out <= 1;
}
} // namespace

std::optional<ShotParams> ShotParams::fromJson(const std::string& json) {
    const auto o = platform::parseJson(json).value_or(nlohmann::json());
    if (!o.is_object()) return std::nullopt;
    ShotParams p;
    if (!lastSet(o, "a", 9999, p.angle) || !lastSet(o, "p", 999, p.power)) return std::nullopt;
    if (auto s = o.find("spin"); s != o.end()) {
        double x = 0, y = 0;
        if (!s->is_array() || s->size() < 2 || !spinPart((*s)[0], x) || !spinPart((*s)[1], y)) return std::nullopt;
        p.spin.set(x, y);
    }
    return p;
}
