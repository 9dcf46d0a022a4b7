// The league's tournament answers: the whole and the current data, read by
// the bracket model as a first answer and as each later one, with the round
// state evaluated after each.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/json/JsonParse.h"
#include "ui/tournament/TournamentData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const auto parsed = platform::parseJson(fuzz::text(data, size));
    if (!parsed) return 0;
    const nlohmann::json& doc = *parsed;
    double now = 1.8e9;
    TournamentData model([&now] { return now; });
    model.callback_OnStateChange = [](TournamentState s) { (void)s.toString(); };
    if (!model.initialize(doc, 7)) return 0;
    for (int i = 0; i < 3; ++i) {
        model.update(doc);
        model.advanceTime(0.05);
        now += 100;
        (void)model.getPairByMatchID(7);
        (void)model.getPair(i, i);
    }
    if (doc.is_object())
        for (const auto& member : doc) model.update(member);
    return 0;
}
