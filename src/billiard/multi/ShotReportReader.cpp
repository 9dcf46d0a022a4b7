/*
 * Rebuilds a shot report by replaying its events: pocketed balls first, then the first contact,
 * then the cushions. The first failed check drops the whole report, so a caller never gets one
 * that is half filled.
 */
#include "billiard/multi/ShotReportReader.h"

#include <cmath>

#include "Log.h"
#include "platform/json/JsonParse.h"

namespace {
bool whole(const nlohmann::json& v, double lo, double hi, int& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range test precedes the cast, so the result fits an int: 3.0 gives 3, 3.5 gives false
    // and leaves out alone.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}
} // namespace

std::optional<PoolShotReport> ShotReportReader::read(std::string_view text) {
    auto o = platform::parseJson(text);
    if (!o) {
        Log::e("ShotReportReader: not JSON; dropped");
        return std::nullopt;
    }
    return readObject(*o);
}

std::optional<PoolShotReport> ShotReportReader::readObject(const nlohmann::json& o) {
    auto bad = [](const char* key) -> std::optional<PoolShotReport> {
        Log::e(std::string("ShotReportReader: bad \"") + key + "\"; report dropped");
        return std::nullopt;
    };
    if (!o.is_object()) return bad("{}");
    const auto bpoc = o.find("bpoc"), ppoc = o.find("ppoc"), rail = o.find("rail"), con1 = o.find("con1");
    if (bpoc == o.end() || !bpoc->is_array()) return bad("bpoc");
    // Entry i of both lists describes one pocketed ball, so the lengths must agree.
    if (ppoc == o.end() || !ppoc->is_array() || ppoc->size() != bpoc->size()) return bad("ppoc");
    int rails = 0, first = -1;
    if (rail == o.end() || !whole(*rail, 0, 1e6, rails)) return bad("rail");
    if (con1 == o.end() || !whole(*con1, -1, 15, first)) return bad("con1");
    PoolShotReport r;
    for (std::size_t i = 0; i < bpoc->size(); ++i) {
        int ball = 0, pocket = 0;
        if (!whole((*bpoc)[i], 0, 15, ball)) return bad("bpoc");
        if (!whole((*ppoc)[i], 0, 5, pocket)) return bad("ppoc");
        r.onBallPocketed(ball, pocket);
    }
    // A con1 of -1 means no contact: with rail 0 that is a valid report, with rail 2 it is
    // dropped. The report has only a cushion count, so each hit is replayed with index 0.
    if (first >= 0) {
        r.onCueBallHitBall(first);
        for (int i = 0; i < rails; ++i) r.onBallHitRailing(0);
    } else if (rails > 0) {
        return bad("rail");  // cushions count only after a first contact
    }
    return r;
}
