/*
 * Holds the configuration twice: as typed fields the game reads, and as raw JSON that is written
 * to the file. An answer passes through updateFromVO, which sets the fields, folds the same data
 * into the cached JSON and saves the result. The two foldings follow the same rules, so a file
 * loaded at the next start gives back what memory held; a change to how one treats a key needs the
 * same change in the other. The lookups search the typed lists and give null when nothing matches.
 */
#include "global/Config.h"

#include <algorithm>
#include <functional>

#include "Log.h"
#include "data/local/LocalStorage.h"
#include "data/model/JsonReader.h"
#include "global/URLs.h"
#include "platform/json/JsonParse.h"

namespace {

using json = nlohmann::json;

// Every entry of a catalogue list that is an object, parsed; others are left out.
template <typename T>
std::vector<std::shared_ptr<const T>> parseList(const json& list, const char* key) {
    std::vector<std::shared_ptr<const T>> out;
    for (const auto& e : list) {
        if (!e.is_object()) {
            JsonReader::wrongKind(key, "a list of objects");
            continue;
        }
        // A chat pack's parse may refuse an entry, which is then left out; the other models give a
        // value for any object.
        if constexpr (std::is_same_v<T, ChatPackDataModel>) {
            if (auto pack = T::parse(e)) out.push_back(std::make_shared<const T>(std::move(*pack)));
        } else {
            out.push_back(std::make_shared<const T>(T::parse(e)));
        }
    }
    return out;
}

// An empty list that arrives empties the catalogue, while a missing one leaves it as it was. The
// new list is built in full before it takes the old one's place.
template <typename T>
void replaceList(const json& d, const char* key, std::vector<std::shared_ptr<const T>>& field) {
    if (const json* list = JsonReader::list(d, key)) field = parseList<T>(*list, key);
}

// Returns the first match in list order, so among duplicates the earlier entry wins. Entries are
// dereferenced unchecked, which holds because parseList stores no null pointers.
template <typename List, typename Pred>
auto firstWhere(const List& list, Pred pred) -> typename List::value_type {
    for (const auto& e : list) {
        if (pred(*e)) return e;
    }
    return nullptr;
}

std::uint32_t chatId(const json& entry) {
    std::uint32_t id = 0;
    JsonReader::read(entry, "id", id);
    return id;
}

} // namespace

Config::Config() : storage_(LocalStorage::create()) {}

Config::Config(std::shared_ptr<IStorage> storage) : storage_(std::move(storage)) {}

// Goes through updateFromVO so that the cached JSON is filled as well as the fields. Load before
// applying any answer: otherwise the cache starts empty and the next save writes that answer alone
// over the file.
void Config::load() {
    if (auto data = storage_->load(FILE_NAME)) updateFromVO(*data);
}

void Config::updateFromVO(const json& data) {
    const json* cfg = JsonReader::object(data, "cfg");
    if (!cfg) return;
    // Merging and writing walk the value level by level; a value nested
    // deeper than any real configuration is refused whole.
    if (!platform::nestsWithin(data)) {
        Log::e("configuration nested too deeply, ignored");
        return;
    }
    // The fields come first, then the cache, and the file is written last from the merged cache,
    // not from the answer, which may be partial.
    apply(*cfg);
    mergeIntoCache(data);
    storage_->save(cache_, FILE_NAME);
}

void Config::apply(const json& cfg) {
    JsonReader::read(cfg, "va", appVersionAvailable);
    JsonReader::read(cfg, "vaa", appPlatformVersionAvailable);
    JsonReader::read(cfg, "v", configVersion);
    JsonReader::read(cfg, "pfc", pricePlayWithFriend);
    JsonReader::read(cfg, "pooc", priceOnevsOne);
    JsonReader::read(cfg, "pa", priceAdeptGame);
    JsonReader::read(cfg, "alr", levelRequiredAdeptGame);
    JsonReader::read(cfg, "acr", cupsRequiredAdeptGame);
    JsonReader::read(cfg, "tbi", brandIndex);
    JsonReader::read(cfg, "oob", barrierOneVsOne);

    if (const json* cues = JsonReader::object(cfg, "cues")) {
        replaceList(*cues, "std", standCues);
        replaceList(*cues, "prm", premCues);
    }
    replaceList(cfg, "a", avatars);
    if (const json* ch = JsonReader::object(cfg, "ch")) {
        if (const json* list = JsonReader::list(*ch, "c")) {
            // Chats are added by id and none are removed: with 1 and 2 held, an answer with 2 and
            // 3 leaves 1, the new 2, and 3. Other catalogues are replaced whole.
            for (auto& chat : parseList<ChatDataModel>(*list, "c")) chats[chat->id] = chat;
        }
        replaceList(*ch, "chp", chatPacks);
    }
    replaceList(cfg, "e", energyPacks);
    replaceList(cfg, "g", goldPacks);
    replaceList(cfg, "h", honors);
    replaceList(cfg, "frsp", friendSlots);
    JsonReader::read(cfg, "ti", tournamentInfo);
    if (const json* pn = JsonReader::object(cfg, "pn")) {
        if (const json* fe = JsonReader::object(*pn, "fe")) {
            JsonReader::read(*fe, "t", pushNotificationFreeEnergyTitle);
            JsonReader::read(*fe, "d", pushNotificationFreeEnergyDescr);
        }
    }
}

void Config::mergeIntoCache(const json& data) {
    // A value of a kind `apply` does not read is not cached either, so the
    // file never loses what memory holds.
    auto fits = [](const std::string& key, const json& v) {
        if (key == "cues" || key == "ch" || key == "pn" || key == "fe") return v.is_object();
        if (key == "std" || key == "prm" || key == "a" || key == "c" || key == "chp" || key == "e" ||
            key == "g" || key == "h" || key == "frsp")
            return v.is_array();
        if (key == "ti" || key == "t" || key == "d") return v.is_string() || v.is_null();
        static const char* const numbers[] = {"va", "vaa", "v", "pfc", "pooc", "pa", "alr", "acr", "tbi", "oob"};
        for (const char* n : numbers) {
            if (key == n) return v.is_number() || v.is_null();
        }
        return true; // a key this client does not read is kept as received
    };
    // Copies the keys of `from` that fit into `into`; nested objects are merged
    // key by key, the chat list by id, every other value replaced.
    std::function<void(const json&, json&, bool)> merge = [&](const json& from, json& into, bool chatLevel) {
        for (auto it = from.begin(); it != from.end(); ++it) {
            const std::string& key = it.key();
            const json& value = it.value();
            if (!fits(key, value)) continue;
            // A key not held yet is created as null here, so its first value, object or list,
            // falls through to the plain assignment at the end.
            json& slot = into[key];
            if (value.is_object() && slot.is_object()) {
                // The flag is true only directly inside "ch", so a list named "c" anywhere else is
                // replaced, not merged by id.
                merge(value, slot, key == "ch");
            } else if (chatLevel && key == "c" && slot.is_array()) {
                for (const auto& entry : value) {
                    auto same = std::find_if(slot.begin(), slot.end(), [&](const json& old) {
                        return old.is_object() && entry.is_object() && chatId(old) == chatId(entry);
                    });
                    // A known chat is overwritten in its place and a new one goes to the end,
                    // which mirrors what apply does to the chats map.
                    if (same != slot.end()) {
                        *same = entry;
                    } else {
                        slot.push_back(entry);
                    }
                }
            } else {
                slot = value;
            }
        }
    };
    if (!cache_.is_object()) cache_ = json::object();
    // Keys beside "cfg" are copied whole, without merging; "cfg" is left for the key-by-key merge
    // below.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key() != "cfg") cache_[it.key()] = it.value();
    }
    json& cached = cache_["cfg"];
    if (!cached.is_object()) cached = json::object();
    // The key is sure to exist, since updateFromVO returns early when the answer has no "cfg"
    // object.
    merge(data.at("cfg"), cached, false);
}

// The configVersion field is not touched, so hasConfig answers as before. The next accepted answer
// writes the file again.
void Config::deleteConfig() {
    storage_->del(FILE_NAME);
    // What is in memory stays; the cached copy no longer claims a version, so a
    // later write never stores one this configuration does not hold.
    if (cache_.is_object() && cache_.contains("cfg") && cache_["cfg"].is_object()) cache_["cfg"].erase("v");
}

bool Config::isUpdateRequired() const {
    // Either version being newer is enough, and equal versions need no update.
    return appVersionAvailable > URLs::APP_VERSION || appPlatformVersionAvailable > URLs::APP_PLATFORM_VERSION;
}

std::shared_ptr<const CueDataModel> Config::getCueById(std::uint32_t id) const {
    auto byId = [id](const CueDataModel& c) { return c.id == id; };
    // Standard cues are searched first, so an id present in both lists gives the standard one.
    if (auto cue = firstWhere(standCues, byId)) return cue;
    return firstWhere(premCues, byId);
}

std::shared_ptr<const CueDataModel> Config::getDefaultCue() const {
    if (standCues.empty()) {
        Log::e("no standard cue in the configuration");
        return nullptr;
    }
    // The order of the list decides the default, so reordering the standard cues changes it.
    return standCues.front();
}

std::shared_ptr<const GoldDataModel> Config::getGoldPackById(std::int32_t id) const {
    return firstWhere(goldPacks, [id](const GoldDataModel& g) { return g.id == id; });
}

std::shared_ptr<const HonorDataModel> Config::getHonorById(std::int32_t id) const {
    // Honors are matched by their textureID, unlike the other lookups, which compare id.
    return firstWhere(honors, [id](const HonorDataModel& h) { return h.textureID == id; });
}

std::shared_ptr<const FriendSlotDataModel> Config::getFriendSlotById(std::uint32_t id) const {
    return firstWhere(friendSlots, [id](const FriendSlotDataModel& f) { return f.id == id; });
}
