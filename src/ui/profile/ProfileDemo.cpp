/*
 * Fills the running App with sample data for the profile popups. fill replaces the cue and honor
 * lists and then loads the local player's record; otherPlayer builds a second player and rewrites
 * the friends list to fit the wanted relation. Both players are read from short-keyed JSON through
 * updateFromVO. Texts are picked in the language in force at the call, so after a language change
 * the data has to be filled again.
 */
#include "ui/profile/ProfileDemo.h"

#include "App.h"
#include "data/local/UserPreferences.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"

namespace {
bool farsi() { return App::_I_().languages->isRtlOrientation(); }
std::string pick(const char* en, const char* fa) { return farsi() ? fa : en; }

std::shared_ptr<const CueDataModel> cue(std::uint32_t id, const char* en, const char* fa, std::uint32_t charge) {
    auto c = std::make_shared<CueDataModel>();
    c->id = id;
    c->name = pick(en, fa);
    // The four values come from remainders of the id, so they are the same on each run: id 5 gives
    // force 3, aim 7, time 2 and spin 6.
    c->force = 3 + id % 5;
    c->aim = 2 + id % 6;
    c->time = 1 + id % 4;
    c->spin = 4 + id % 3;
    c->charge = charge;
    return c;
}
} // namespace

void ProfileDemo::fill(bool guest) {
    App& app = App::_I_();
    // The assignment replaces the whole list and the honors are cleared before the loop, so
    // calling fill again leaves no duplicates.
    app.config->standCues = {cue(1, "Beginner's cue", "چوب تازه‌کار", 0), cue(5, "Night falcon", "شاهین شب", 50)};
    app.config->honors.clear();
    const char* titles[][2] = {{"First steps", "گام نخست"}, {"Sharp shooter", "تیرانداز"}, {"Clean sweep", "جاروی کامل"},
                               {"Comeback", "بازگشت"},      {"Hat trick", "سه‌گانه"},     {"Marathon", "ماراتن"}};
    // The bound must match the rows of titles, or the loop reads past the array. textureID counts
    // from 1 while titles counts from 0: i = 0 gives honor 1, "First steps".
    for (int i = 0; i < 6; ++i) {
        auto h = std::make_shared<HonorDataModel>();
        h->textureID = i + 1;
        h->title = pick(titles[i][0], titles[i][1]);
        h->description = pick("Win a match after pocketing every ball of your group in one visit to the table.",
                              "در یک نوبت همه‌ی توپ‌های گروه خود را وارد کنید و بازی را ببرید.");
        app.config->honors.push_back(h);
    }
    app.preferences->setIsUserGuest(guest);
    // Only the name depends on guest; the numbers stay the same. The "h" list mixes bare numbers
    // with objects that carry an id and a "c", so both forms are read.
    app.user->updateFromVO({{"id", 12},
                            {"u", pick(guest ? "Guest4821" : "Ann", guest ? "مهمان۴۸۲۱" : "آنا")},
                            {"a", 4},
                            {"l", 7},
                            {"x", 120},
                            {"xl", 500},
                            {"cp", 1250},
                            {"gp", 30},
                            {"w", 12},
                            {"cc", 5},
                            {"c", {{{"cid", 5}, {"cc", 18}}}},
                            {"h", {{{"id", 1}, {"c", 3}}, 2, 3, {{"id", 4}, {"c", 12}}, 5, 6}}});
}

std::shared_ptr<PublicUserDataModel> ProfileDemo::otherPlayer(int relation) {
    auto other = std::make_shared<PublicUserDataModel>();
    // The id 77 differs from the 12 in the local player's record, so the two don't pass for one
    // player.
    const nlohmann::json record = {{"id", 77}, {"u", pick("Bob", "بهرام")}, {"a", 9},  {"l", 11}, {"cp", 2310},
                                   {"gp", 3},  {"w", 2},                   {"cc", 5}, {"h", {2, {{"id", 6}, {"c", 2}}}}};
    other->updateFromVO(record);
    // Without a friends manager the player is still returned, but no relation is set.
    if (auto manager = FriendsManager::instance()) {
        // The lists are explicit empty arrays because a default json value is null. At most one of
        // them gets the record; relation 0, or a value outside 1 to 3, leaves all three empty.
        nlohmann::json lists = {{"ft", 1}, {"f", nlohmann::json::array()}, {"s", nlohmann::json::array()}, {"p", nlohmann::json::array()}};
        if (relation == 1) lists["f"].push_back(record);
        if (relation == 2) lists["s"].push_back(record);
        if (relation == 3) lists["p"].push_back(record);
        manager->friendsList->updateFromDataObject(lists);
    }
    return other;
}
