#include "platform/json/JsonParse.h"

#include <utility>
#include <vector>

namespace platform {

std::optional<nlohmann::json> parseJson(std::string_view text, int maxDepth) {
    using nlohmann::json;
    bool tooDeep = false;
    // The parser itself keeps its own stack on the heap; the callback refuses
    // to build any container past the limit, so no deep value is ever held.
    const json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if (event != json::parse_event_t::object_start && event != json::parse_event_t::array_start) return true;
        // `depth` counts the containers around this one.
        if (depth < maxDepth) return true;
        tooDeep = true;
        return false;
    };
    json value = json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep || value.is_discarded()) return std::nullopt;
    return value;
}

bool nestsWithin(const nlohmann::json& value, int maxDepth) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        if (depth + 1 > maxDepth) return false;
        for (const auto& child : *v) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

} // namespace platform
