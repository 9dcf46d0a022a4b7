/*
 * Maps fixed chat keywords to ready-made animations. The table is built once on the first lookup
 * and then only read, so callers share the same immutable objects.
 */
#include "data/model/emoji/EmojiKeyWords.h"

#include <map>
#include <string>

namespace {

using Frames = std::vector<EmojiFrame>;

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string for each lookup.
std::map<std::string, std::shared_ptr<const EmojiConfig>, std::less<>> buildTable() {
    // Each animation starts on picture 0; all but #e6# step back down before they loop.
    const auto make = [](std::int32_t id, Frames frames) {
        return std::make_shared<const EmojiConfig>(id, std::move(frames));
    };
    std::map<std::string, std::shared_ptr<const EmojiConfig>, std::less<>> table;
    // Each pair is a picture index and its seconds. This loop lasts 1 + 0.5 + 8 × 0.1 = 2.3
    // seconds.
    table.emplace("#e1#", make(1, {{0, 1}, {1, 0.1}, {2, 0.1}, {3, 0.1}, {4, 0.1}, {5, 0.5},
                                   {4, 0.1}, {3, 0.1}, {2, 0.1}, {1, 0.1}}));
    table.emplace("#e2#", make(2, {{0, 0.5}, {1, 0.1}, {2, 0.1}, {3, 0.1}, {4, 0.1}, {5, 0.1},
                                   {4, 0.1}, {5, 0.1}, {6, 0.1}, {4, 0.2}, {7, 0.1}, {3, 0.1},
                                   {2, 0.1}, {1, 0.1}}));
    table.emplace("#e3#", make(3, {{0, 0.5}, {1, 0.1}, {2, 0.1}, {3, 0.1}, {4, 0.5}, {3, 0.1},
                                   {2, 0.1}, {1, 0.1}}));
    table.emplace("#e4#", make(4, {{0, 0.5}, {1, 0.1}, {2, 0.2}, {3, 0.2}, {2, 0.2}, {3, 0.2},
                                   {2, 0.2}, {1, 0.1}}));
    table.emplace("#e5#", make(5, {{0, 0.5}, {1, 0.1}, {2, 0.1}, {3, 0.1}, {4, 0.1}, {3, 0.1},
                                   {4, 0.1}, {3, 0.1}, {4, 0.1}, {3, 0.1}, {4, 0.1}, {3, 0.1},
                                   {4, 0.1}, {2, 0.1}, {1, 0.1}}));
    // Seven frames of 0.2 seconds make a 1.4 second loop that jumps from picture 6 straight back
    // to 0.
    table.emplace("#e6#", make(6, {{0, 0.2}, {1, 0.2}, {2, 0.2}, {3, 0.2}, {4, 0.2}, {5, 0.2},
                                   {6, 0.2}}));
    // Three entries in a row for picture 2 near the end hold it for 0.3 seconds.
    table.emplace("#e7#", make(7, {{0, 0.5}, {1, 0.1}, {2, 0.1}, {3, 0.1}, {2, 0.1}, {3, 0.1},
                                   {2, 0.1}, {2, 0.1}, {2, 0.1}, {1, 0.1}}));
    return table;
}

} // namespace

std::shared_ptr<const EmojiConfig> EmojiKeyWords::getTextureIdByKeyword(std::string_view keyword) {
    // Initialised on the first call, which the language makes thread-safe; the table keeps its own
    // reference to each animation.
    static const auto table = buildTable();
    const auto found = table.find(keyword);
    return found == table.end() ? nullptr : found->second;
}
