// The shop end to end: one client process in a window under Xvfb against the
// stand-in, in English and in Farsi, at 16:9 and at 4:3. A seeded player
// (gold, energy, level and the shards of a standard cue set through the
// stand-in's switch, then the client started again, so that it comes to the
// main menu with them) goes from the main menu through the hub into every
// shop: buys energy; finds a purchase with too little gold refused with "Not
// enough gold"; has a purchase's answer dropped after the stand-in applied it
// and retries it from the retry dialog, paid once; gets the standard cue its
// level and shards reach, chooses it, buys a premium cue, recharges it once
// depleted and chooses it; buys an avatar and chooses it, which the main
// menu's profile panel then shows; buys friend slots; buys gold with a
// discount code through the store's page, paid by posting the page's form as
// a browser does, and is credited once; buys a chat pack and sends one of its
// lines in a quick match, which reaches the other player. After every step
// the gold, energy and items the client holds, and the counters it shows,
// equal what the stand-in's database holds (read through its "user" switch).
// Each step leaves a picture in the build's test-artefacts/shop-clients.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "DrivenClient.h"
#include "StandIn.h"
#include "lang/LanguageManager.h"
#include "support/TestDirs.h"

namespace {

using e2e::DrivenClient;
using nlohmann::json;

// The stand-in's record of one account, read through its "user" switch, in
// the terms of the client's "user" report.
json storedAccount(StandIn& services, std::int64_t id) {
    const json a = services.admin("user", {{"id", id}});
    if (!a.is_object() || !a.contains("user") || !a.contains("owned")) return json();
    const json& u = a["user"];
    const json& owned = a["owned"];
    json cues = json::object(), shards = json::object();
    for (const auto& c : owned.value("cues", json::array())) {
        const std::string cue = std::to_string(c.value("cue", 0));
        if (c.value("owned", false)) cues[cue] = c.value("charge", 0);
        if (c.value("shards", 0) > 0) shards[cue] = c.value("shards", 0);
    }
    std::set<std::int64_t> avatars, chats;
    for (const auto& v : owned.value("avatars", json::array())) avatars.insert(v.get<std::int64_t>());
    for (const auto& v : owned.value("chats", json::array())) chats.insert(v.get<std::int64_t>());
    return {{"gold", u.value("gold", -1)},          {"energy", u.value("energy", -1)},
            {"level", u.value("level", -1)},        {"avatar", u.value("avatar", -1)},
            {"cue", u.value("cue_current", -1)},    {"friendSlotPack", owned.value("friendSlotPack", json())},
            {"cues", cues},                         {"shards", shards},
            {"avatars", avatars},                   {"chats", chats},
            {"packs", owned.value("chatPacks", json::array())}};
}

// What differs between the client's record (its "user" report) and the
// stand-in's; empty when they agree. Lists are compared as sets, the
// friend-slot pack once the client's friends service knows one.
std::string differences(const json& client, const json& stored) {
    if (!client.is_object()) return "the client reported no record";
    if (!stored.is_object()) return "the stand-in has no such account";
    std::string out;
    // Shards count for the cues not owned, the ones whose rows show them: the
    // answers list only cues with shards left, so a count used up to 0 by a cue
    // made from them stays in the client's record under the cue it made.
    const auto shardsShown = [](const json& who) {
        json out = json::object();
        const json shards = who.value("shards", json::object()), owned = who.value("cues", json::object());
        for (const auto& [cue, held] : shards.items())
            if (!owned.contains(cue)) out[cue] = held;
        return out;
    };
    if (shardsShown(client) != shardsShown(stored))
        out += "shards of cues not owned: client " + shardsShown(client).dump() + ", stand-in " + shardsShown(stored).dump() + "; ";
    for (const char* key : {"gold", "energy", "level", "avatar", "cue", "cues"})
        if (client.value(key, json()) != stored.value(key, json()))
            out += std::string(key) + ": client " + client.value(key, json()).dump() + ", stand-in " +
                   stored.value(key, json()).dump() + "; ";
    for (const char* key : {"avatars", "chats"}) {
        std::set<std::int64_t> held;
        for (const auto& v : client.value(key, json::array())) held.insert(v.get<std::int64_t>());
        if (json(held) != stored.value(key, json()))
            out += std::string(key) + ": client " + json(held).dump() + ", stand-in " + stored.value(key, json()).dump() + "; ";
    }
    if (!client.value("friendSlotPack", json()).is_null() && client["friendSlotPack"] != stored.value("friendSlotPack", json()))
        out += "friendSlotPack: client " + client["friendSlotPack"].dump() + ", stand-in " +
               stored.value("friendSlotPack", json()).dump() + "; ";
    return out;
}

// The value of `attribute="..."` inside the tag text `tag`; empty without one.
std::string attributeOf(const std::string& tag, const std::string& attribute) {
    const std::string mark = attribute + "=\"";
    const auto at = tag.find(mark);
    if (at == std::string::npos) return {};
    const auto from = at + mark.size();
    const auto to = tag.find('"', from);
    return to == std::string::npos ? std::string() : tag.substr(from, to - from);
}

// A purchase page as a browser shows it: its text, and the form whose
// hidden "action" field is `choice`, posted as a browser posts it.
struct StorePage {
    std::string host;
    int port = 0;
    std::string text;
    // Posts the form offering `choice`; the answer's HTTP status (0: no such form or no answer).
    int submit(const std::string& choice) const {
        std::size_t at = 0;
        while ((at = text.find("<form", at)) != std::string::npos) {
            const auto end = text.find("</form>", at);
            if (end == std::string::npos) break;
            const std::string form = text.substr(at, end - at);
            at = end;
            httplib::Params fields;
            bool offers = false;
            for (std::size_t i = 0; (i = form.find("<input", i)) != std::string::npos; ++i) {
                const std::string input = form.substr(i, form.find('>', i) - i);
                const std::string name = attributeOf(input, "name"), value = attributeOf(input, "value");
                if (name.empty()) continue;
                fields.emplace(name, value);
                offers = offers || (name == "action" && value == choice);
            }
            if (!offers) continue;
            const std::string method = attributeOf(form.substr(0, form.find('>')), "method");
            const std::string action = attributeOf(form.substr(0, form.find('>')), "action");
            if (method != "post" || action.empty() || action[0] != '/') return 0;
            httplib::Client c(host, port);
            const auto res = c.Post(action, fields);
            return res ? res->status : 0;
        }
        return 0;
    }
};

// Fetches the page of an absolute loopback URL ("http://127.0.0.1:PORT/PATH").
StorePage fetchPage(const std::string& url) {
    StorePage page;
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) return page;
    const auto slash = url.find('/', scheme.size());
    const std::string authority = url.substr(scheme.size(), slash - scheme.size());
    const auto colon = authority.find(':');
    if (colon == std::string::npos || slash == std::string::npos) return page;
    page.host = authority.substr(0, colon);
    page.port = std::atoi(authority.c_str() + colon + 1);
    httplib::Client c(page.host, page.port);
    if (const auto res = c.Get(url.substr(slash)); res && res->status == 200) page.text = res->body;
    return page;
}

// The catalogue the stand-in was seeded with.
const json& catalogue() {
    static const json seed = [] {
        std::ifstream in(std::filesystem::path(TEST_SOURCE_DIR).parent_path() / "tools/services/seed/seed.json");
        return json::parse(in, nullptr, false);
    }();
    return seed;
}
// The catalogue entry of that list with that id (null when none).
json entry(const std::string& list, std::int64_t id) {
    for (const auto& e : catalogue().value(list, json::array()))
        if (e.value("id", std::int64_t(-1)) == id) return e;
    return json();
}

// The standard cue the seeded player's level and shards reach, and the premium cue bought.
constexpr std::int64_t STANDARD_CUE = 2, PREMIUM_CUE = 11;

struct Run {
    const char* name;
    int language;  // 1 English, 2 Farsi
    const char* window;
};

class ShopClientsE2E : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        dir_ = testdirs::fresh(std::string("shop-clients-") + GetParam().name);
        shots_ = std::filesystem::path(TEST_OUTPUT_DIR) / "shop-clients";
        std::filesystem::create_directories(shots_);
        services_ = std::make_unique<StandIn>(dir_ / "services");
        ASSERT_TRUE(services_->running()) << services_->error();
        profile_ = e2e::profileFolder(dir_, "player", GetParam().language, {{"skipQualityPopup", true}});
    }
    void TearDown() override {
        if (client_ && ::testing::Test::HasFailure()) {
            std::string all;
            for (const auto& r : client_->reports) all += "  " + r + "\n";
            ADD_FAILURE() << "the client reported:\n" << all << "its log ends:\n" << client_->logTail(8000);
        }
        client_.reset();
    }

    DrivenClient& client() { return *client_; }
    // The client's texts in the run's language.
    const Strings& texts() const {
        static LanguageManager en, fa;
        en.language(LanguageManager::ENGLISH);
        fa.language(LanguageManager::FARSI);
        return GetParam().language == LanguageManager::FARSI ? fa.STRINGS() : en.STRINGS();
    }
    void start() {
        client_.reset();
        client_ = std::make_unique<DrivenClient>(dir_, services_->base(), profile_, GetParam().window);
    }
    void step(const std::string& command, const std::string& report) {
        client().send(command);
        ASSERT_TRUE(client().expect(report)) << "no \"" << report << "\" after \"" << command << "\"";
    }
    void frames(int n) { step("wait frames " + std::to_string(n), "waited " + std::to_string(n) + " frames"); }
    void tap(const std::string& name) { step("tap " + name, "tapped " + name); }
    void screen(const std::string& cls) { step("wait screen " + cls, "found screen " + cls); }
    void popup(const std::string& cls) { step("wait popup " + cls, "found popup " + cls); }
    json user() {
        client().send("user");
        const std::string r = client().expectAnyPrefix({"user ", "error no user"});
        return r.rfind("user ", 0) == 0 ? json::parse(r.substr(5), nullptr, false) : json();
    }
    // The digits of a counter's text (a counter may group its thousands).
    std::string counter(const std::string& name) {
        std::string digits;
        for (char c : client().read(name))
            if (c >= '0' && c <= '9') digits += c;
        return digits;
    }
    json stored() { return storedAccount(*services_, id_); }

    // Waits, half a second of frames at a time, until the client's record
    // equals the stand-in's; then the gold and energy counters on the screen
    // show the same. `what` names the step in a failure.
    void expectSynced(const std::string& what) {
        std::string last;
        bool same = false;
        for (int i = 0; i < 60 && !same; ++i) {
            last = differences(user(), stored());
            same = last.empty();
            if (!same) {
                ASSERT_NO_FATAL_FAILURE(frames(30));
            }
        }
        ASSERT_TRUE(same) << what << ": " << last;
        const json s = stored();
        EXPECT_EQ(counter("gold"), std::to_string(s["gold"].get<std::int64_t>())) << what << ": the gold counter";
        EXPECT_EQ(counter("energy"), std::to_string(s["energy"].get<std::int64_t>())) << what << ": the energy counter";
    }
    // A picture of the step for people to look at.
    void shot(const std::string& what) {
        const auto file = shots_ / (std::string(GetParam().name) + "-" + what + ".png");
        step("screenshot " + file.string(), "screenshot " + file.string());
    }

    // A new guest on the main menu, its account seeded, and the client
    // started again so that it comes to the main menu with the seeded values.
    void seededPlayerOnTheMainMenu(const json& set) {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(screen("SignUpScreen"));
        ASSERT_NO_FATAL_FAILURE(tap("play-guest"));
        ASSERT_NO_FATAL_FAILURE(screen("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(frames(60));
        const json first = user();
        ASSERT_TRUE(first.is_object()) << first;
        id_ = first.value("id", std::int64_t(0));
        ASSERT_GT(id_, 0);
        const json seeded = services_->admin("user", {{"id", id_}, {"set", set}});
        ASSERT_TRUE(seeded.is_object() && seeded.contains("user")) << seeded;
        ASSERT_NO_FATAL_FAILURE(step("quit", "quit"));
        ASSERT_EQ(client().waitExit(), 0);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(screen("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(frames(60));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the seeded player on the main menu"));
        for (const auto& [key, value] : set.items()) {
            if (key == "gold" || key == "energy" || key == "level") {
                EXPECT_EQ(stored()[key], value) << key;
            }
        }
        ASSERT_NO_FATAL_FAILURE(shot("menu"));
    }

    // From the main menu to the shop hub, whose counters show the stand-in's
    // values (unless the stand-in was changed behind the client's back).
    void toTheHub(bool synced = true) {
        ASSERT_NO_FATAL_FAILURE(tap("shop-btn"));
        ASSERT_NO_FATAL_FAILURE(screen("MainShopScreen"));
        ASSERT_NO_FATAL_FAILURE(frames(30));
        if (synced) {
            ASSERT_NO_FATAL_FAILURE(expectSynced("the hub"));
        }
    }
    // Back keys until the main menu shows again (none when it already shows).
    void toTheMainMenu() {
        const auto found = [this] {
            return std::count(client().reports.begin(), client().reports.end(), std::string("found screen MainMenu"));
        };
        const auto before = found();
        client().send("wait screen MainMenu");
        for (int i = 0; i < 8; ++i) {
            ASSERT_NO_FATAL_FAILURE(frames(30));
            if (found() > before) return;
            ASSERT_NO_FATAL_FAILURE(step("back", "back"));
        }
        FAIL() << "the back key does not lead to the main menu";
    }

    // The form fields of the last request the stand-in answered on that path (null: none).
    json lastFields(const std::string& path) {
        json out;
        for (const auto& r : e2e::seen(*services_))
            if (r.path == path) out = r.fields;
        return out;
    }
    std::size_t requests(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : e2e::seen(*services_)) n += r.path == path;
        return n;
    }
    // The purchase confirmation, shown once it has dropped in, answered OK.
    void confirm(const std::string& picture) {
        // A new one: an earlier one may still be on its way out.
        ASSERT_TRUE(client().expect("popup ConfirmationPopup")) << "no purchase confirmation";
        ASSERT_NO_FATAL_FAILURE(frames(40));
        if (!picture.empty()) {
            ASSERT_NO_FATAL_FAILURE(shot(picture));
        }
        ASSERT_NO_FATAL_FAILURE(tap("ok-btn"));
        // Its way out over a dimmed screen, which takes touches meanwhile.
        ASSERT_NO_FATAL_FAILURE(frames(60));
    }

    // Energy from the hub: a pack bought after the confirmation; the gold
    // falls by its price and the energy rises by its amount.
    void buysEnergy() {
        const json before = stored();
        ASSERT_NO_FATAL_FAILURE(toTheHub());
        ASSERT_NO_FATAL_FAILURE(tap("energyShopBtn"));
        ASSERT_NO_FATAL_FAILURE(screen("EnergyShopScreen"));
        ASSERT_NO_FATAL_FAILURE(frames(30));
        ASSERT_NO_FATAL_FAILURE(shot("energy"));
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(tap("EnergyShopComponent/buy-btn"));
        ASSERT_NO_FATAL_FAILURE(confirm("energy-confirm"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyEnergy"));
        const json pack = entry("energyPacks", std::stoll(lastFields("/buyEnergy").value("id", "0")));
        ASSERT_TRUE(pack.is_object()) << lastFields("/buyEnergy");
        ASSERT_NO_FATAL_FAILURE(expectSynced("energy bought"));
        const json after = stored();
        EXPECT_EQ(after["energy"], before["energy"].get<int>() + pack["pr"].get<int>());
        EXPECT_EQ(after["gold"], before["gold"].get<int>() - pack["p"].get<int>());
        ASSERT_NO_FATAL_FAILURE(shot("energy-bought"));
    }

    // On the energy shop: a pack dearer than the gold held shows "Not enough
    // gold" under "Warning!", and nothing changes.
    void cannotAffordEnergy() {
        const std::string notEnoughGold = texts().requiredGoldError, warning = texts().warning;
        const json pack = entry("energyPacks", 3);
        ASSERT_TRUE(services_->admin("user", {{"id", id_}, {"set", {{"gold", pack["p"].get<int>() - 1}}}}).is_object());
        const json before = stored();
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(tap("EnergyShopComponent/buy-btn"));
        ASSERT_NO_FATAL_FAILURE(confirm(""));
        ASSERT_NO_FATAL_FAILURE(popup("NotificationPopup"));
        ASSERT_NO_FATAL_FAILURE(frames(40));
        ASSERT_NO_FATAL_FAILURE(step("wait text " + warning, "found text " + warning));
        EXPECT_EQ(lastFields("/buyEnergy").value("id", ""), "3") << "the dearest pack";
        ASSERT_NO_FATAL_FAILURE(step("wait text " + notEnoughGold, "found text " + notEnoughGold));
        ASSERT_NO_FATAL_FAILURE(shot("energy-not-enough-gold"));
        ASSERT_NO_FATAL_FAILURE(tap("ok-btn"));
        ASSERT_NO_FATAL_FAILURE(frames(60));
        EXPECT_EQ(differences(stored(), before), "") << "a refused purchase changes nothing";
    }

    // The stand-in applies the purchase and drops its answer; the retry
    // dialog's OK asks the confirmation again, whose OK sends the purchase
    // again with the same key: the stand-in answers it as the first time and
    // the pack is paid for once.
    void aDroppedAnswerRetriedChargesOnce() {
        const json before = stored();
        const json pack = entry("energyPacks", 3);
        services_->admin("requests", {{"clear", true}});
        ASSERT_TRUE(services_->admin("fault", {{"path", "/buyEnergy"}, {"mode", "applyThenDrop"}, {"count", 1}}).is_object());
        ASSERT_NO_FATAL_FAILURE(tap("EnergyShopComponent/buy-btn"));
        ASSERT_NO_FATAL_FAILURE(confirm(""));
        ASSERT_NO_FATAL_FAILURE(popup("ConfirmationPopup"));  // the retry dialog
        ASSERT_NO_FATAL_FAILURE(frames(40));
        ASSERT_NO_FATAL_FAILURE(shot("energy-retry"));
        const json applied = stored();
        EXPECT_EQ(applied["energy"], before["energy"].get<int>() + pack["pr"].get<int>()) << "applied before the answer was dropped";
        ASSERT_NO_FATAL_FAILURE(tap("ok-btn"));
        ASSERT_NO_FATAL_FAILURE(confirm("energy-confirm-again"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyEnergy", 2));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the dropped purchase retried"));
        const json after = stored();
        EXPECT_EQ(after["energy"], applied["energy"]);
        EXPECT_EQ(after["gold"], applied["gold"]);
        EXPECT_EQ(after["gold"], before["gold"].get<int>() - pack["p"].get<int>()) << "charged once";
        std::vector<std::string> keys;
        for (const auto& r : e2e::seen(*services_))
            if (r.path == "/buyEnergy") keys.push_back(r.fields.value("pk", ""));
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_FALSE(keys[0].empty());
        EXPECT_EQ(keys[0], keys[1]) << "the retry carries the first purchase's key";
    }

    // A catalogue text in the run's language (a text, or texts by language).
    std::string localised(const json& text) const {
        if (text.is_string()) return text.get<std::string>();
        return text.value(GetParam().language == 2 ? "frs" : "en", std::string());
    }
    std::string cueName(std::int64_t id) {
        for (const char* list : {"std", "prm"})
            for (const auto& c : catalogue()["cues"][list])
                if (c.value("id", 0) == id) return localised(c["n"]);
        return {};
    }
    json cue(std::int64_t id) {
        for (const char* list : {"std", "prm"})
            for (const auto& c : catalogue()["cues"][list])
                if (c.value("id", 0) == id) return c;
        return json();
    }
    // From the main menu through the hub's button to that shop.
    void toTheShop(const std::string& button, const std::string& cls, bool synced = true) {
        ASSERT_NO_FATAL_FAILURE(toTheHub(synced));
        ASSERT_NO_FATAL_FAILURE(tap(button));
        ASSERT_NO_FATAL_FAILURE(screen(cls));
        // The shop's own load behind its indicator, then its cards settle.
        ASSERT_NO_FATAL_FAILURE(frames(60));
    }

    // The cue shop: the standard cue the seeded level and shards reach
    // becomes the player's as the shop loads, and is chosen; a premium cue is
    // bought for gold, depleted (by the switch), recharged for energy once the
    // shop is opened again, and chosen.
    void cues(std::int64_t standard, std::int64_t premium) {
        ASSERT_NO_FATAL_FAILURE(toTheShop("cueShopBtn", "CueShopScreen"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the cue shop loaded"));
        const json loaded = stored();
        EXPECT_EQ(loaded["cues"].value(std::to_string(standard), -1), cue(standard)["c"]) << "the standard cue reached";
        ASSERT_NO_FATAL_FAILURE(shot("cues-standard"));
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(step("tap-beside chooseCueBtn " + cueName(standard), "tapped beside chooseCueBtn " + cueName(standard)));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/equipCue"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the standard cue chosen"));
        EXPECT_EQ(stored()["cue"], standard);

        ASSERT_NO_FATAL_FAILURE(tap("premiumTab"));
        ASSERT_NO_FATAL_FAILURE(frames(20));
        ASSERT_NO_FATAL_FAILURE(shot("cues-premium"));
        ASSERT_NO_FATAL_FAILURE(step("tap-beside cueBtn " + cueName(premium), "tapped beside cueBtn " + cueName(premium)));
        ASSERT_NO_FATAL_FAILURE(confirm("cues-confirm"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyCue"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the premium cue bought"));
        const json bought = stored();
        EXPECT_EQ(bought["cues"].value(std::to_string(premium), -1), cue(premium)["c"]);
        EXPECT_EQ(bought["gold"], loaded["gold"].get<int>() - cue(premium)["p"].get<int>());
        ASSERT_NO_FATAL_FAILURE(shot("cues-bought"));

        // Spent to the last charge elsewhere; the shop shows it when opened again.
        ASSERT_TRUE(services_->admin("user", {{"id", id_}, {"set", {{"cueCharge", {{"cue", premium}, {"charge", 0}}}}}}).is_object());
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
        ASSERT_NO_FATAL_FAILURE(toTheShop("cueShopBtn", "CueShopScreen", false));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the depleted cue loaded"));
        ASSERT_NO_FATAL_FAILURE(tap("premiumTab"));
        ASSERT_NO_FATAL_FAILURE(frames(20));
        ASSERT_NO_FATAL_FAILURE(shot("cues-depleted"));
        const json depleted = stored();
        ASSERT_NO_FATAL_FAILURE(step("tap-beside cueBtn " + cueName(premium), "tapped beside cueBtn " + cueName(premium)));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/rechargeCue"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the depleted cue recharged"));
        const json recharged = stored();
        EXPECT_EQ(recharged["cues"].value(std::to_string(premium), -1), cue(premium)["c"]);
        EXPECT_EQ(recharged["energy"], depleted["energy"].get<int>() - cue(premium)["rc"].get<int>()) << "recharged for energy";
        EXPECT_EQ(recharged["gold"], depleted["gold"]);
        ASSERT_NO_FATAL_FAILURE(frames(20));
        ASSERT_NO_FATAL_FAILURE(step("tap-beside cueBtn " + cueName(premium), "tapped beside cueBtn " + cueName(premium)));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/equipCue", 2));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the premium cue chosen"));
        EXPECT_EQ(stored()["cue"], premium);
        ASSERT_NO_FATAL_FAILURE(frames(20));
        ASSERT_NO_FATAL_FAILURE(shot("cues-chosen"));
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
    }

    // The avatar shop: an avatar bought after the confirmation, then chosen;
    // the main menu's profile panel shows it.
    void avatars(std::int64_t avatar) {
        const std::string card = "avatar-card-" + std::to_string(avatar);
        ASSERT_NO_FATAL_FAILURE(toTheShop("avatarShopBtn", "AvatarShopScreen"));
        ASSERT_NO_FATAL_FAILURE(shot("avatars"));
        const json before = stored();
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(tap(card + "/buy-btn"));
        ASSERT_NO_FATAL_FAILURE(confirm("avatars-confirm"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyAvatar"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the avatar bought"));
        const json bought = stored();
        EXPECT_EQ(bought["gold"], before["gold"].get<int>() - entry("avatars", avatar)["p"].get<int>());
        EXPECT_TRUE(std::find(bought["avatars"].begin(), bought["avatars"].end(), json(avatar)) != bought["avatars"].end());
        ASSERT_NO_FATAL_FAILURE(tap(card + "/use-btn"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/equipAvatar"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the avatar chosen"));
        EXPECT_EQ(stored()["avatar"], avatar);
        ASSERT_NO_FATAL_FAILURE(step("wait object " + card + "/owned-btn", "found object " + card + "/owned-btn"));
        ASSERT_NO_FATAL_FAILURE(shot("avatars-chosen"));
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
        // The menu's counters slide in as it comes back.
        ASSERT_NO_FATAL_FAILURE(frames(60));
        const std::string picture = "picture profilePanel/avatar";
        ASSERT_NO_FATAL_FAILURE(step(picture, picture + ": avatar-" + std::to_string(avatar)));
        ASSERT_NO_FATAL_FAILURE(shot("menu-avatar"));
    }

    // The friend-limit shop: the next larger pack, bought at once.
    void friendSlots(std::int64_t pack) {
        const std::string card = "friend-slot-card-" + std::to_string(pack);
        ASSERT_NO_FATAL_FAILURE(toTheShop("friendsClubShopBtn", "FriendSlotsShopScreen"));
        ASSERT_NO_FATAL_FAILURE(shot("friend-slots"));
        const json before = stored();
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(tap(card + "/buy-btn"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyFriendSlot"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the friend slots bought"));
        const json bought = stored();
        EXPECT_EQ(bought["friendSlotPack"], pack);
        EXPECT_EQ(user()["friendSlotPack"], pack);
        EXPECT_EQ(bought["gold"], before["gold"].get<int>() - entry("friendSlots", pack)["p"].get<int>());
        ASSERT_NO_FATAL_FAILURE(frames(30));
        ASSERT_NO_FATAL_FAILURE(shot("friend-slots-bought"));
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
    }

    // The gold shop: a discount code applied, a pack bought through the
    // store's page at the reduced price; the page is paid as a browser posts
    // its form, and the gold rises by the pack's amount, once.
    void gold(std::int64_t pack, const std::string& code, int percent) {
        const json p = entry("goldPacks", pack);
        ASSERT_TRUE(p.is_object());
        ASSERT_NO_FATAL_FAILURE(toTheShop("goldShopBtn", "GoldShopScreen"));
        ASSERT_NO_FATAL_FAILURE(shot("gold"));
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(step("type discountPanel " + code, "typed discountPanel"));
        ASSERT_NO_FATAL_FAILURE(frames(5));
        ASSERT_NO_FATAL_FAILURE(tap("discount-ok"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/checkDiscountCode"));
        const long reduced = std::lround(p["p"].get<double>() * (100 - percent) / 100);
        ASSERT_NO_FATAL_FAILURE(step("wait text " + std::to_string(reduced), "found text " + std::to_string(reduced)));
        ASSERT_NO_FATAL_FAILURE(frames(30));
        ASSERT_NO_FATAL_FAILURE(shot("gold-discount"));
        const json before = stored();
        const std::string amount = std::to_string(p["pr"].get<std::int64_t>());
        ASSERT_NO_FATAL_FAILURE(step("tap-beside buy " + amount, "tapped beside buy " + amount));
        const std::string opened = client().expectPrefix("opened link ");
        ASSERT_FALSE(opened.empty()) << "no purchase page opened";
        const std::string url = opened.substr(std::string("opened link ").size());
        std::ifstream recorded(std::filesystem::path(profile_) / "links");
        const std::string links((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
        EXPECT_NE(links.find(url), std::string::npos) << "the test profile records the page";
        const StorePage page = fetchPage(url);
        EXPECT_NE(page.text.find("Price: " + std::to_string(reduced) + " Toman"), std::string::npos) << page.text;
        ASSERT_NO_FATAL_FAILURE(frames(30));
        ASSERT_NO_FATAL_FAILURE(shot("gold-waiting"));
        EXPECT_EQ(stored()["gold"], before["gold"]) << "nothing credited before the payment";
        ASSERT_EQ(page.submit("pay"), 200);
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyGold"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the gold bought"));
        // A while longer: no second credit comes.
        ASSERT_NO_FATAL_FAILURE(frames(180));
        const json after = stored();
        EXPECT_EQ(after["gold"], before["gold"].get<std::int64_t>() + p["pr"].get<std::int64_t>()) << "credited once";
        EXPECT_EQ(requests("/buyGold"), 1u);
        EXPECT_EQ(lastFields("/buyGold").value("c", ""), code);
        ASSERT_NO_FATAL_FAILURE(expectSynced("the gold bought, later"));
        ASSERT_NO_FATAL_FAILURE(shot("gold-bought"));
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
    }

    // The chat-pack shop: a pack bought after the confirmation; its chats are the player's.
    void chatPack(std::int64_t pack) {
        const json p = entry("chatPacks", pack);
        ASSERT_TRUE(p.is_object());
        const std::string title = localised(p["t"]);
        ASSERT_NO_FATAL_FAILURE(toTheShop("chatShopBtn", "ChatsShopScreen"));
        ASSERT_NO_FATAL_FAILURE(shot("chats"));
        const json before = stored();
        services_->admin("requests", {{"clear", true}});
        ASSERT_NO_FATAL_FAILURE(step("tap-beside buy " + title, "tapped beside buy " + title));
        ASSERT_NO_FATAL_FAILURE(confirm("chats-confirm"));
        ASSERT_TRUE(e2e::awaitPath(*services_, "/buyChatPack"));
        ASSERT_NO_FATAL_FAILURE(expectSynced("the chat pack bought"));
        const json bought = stored();
        EXPECT_EQ(bought["gold"], before["gold"].get<int>() - p["p"].get<int>());
        for (const auto& c : p["cs"])
            EXPECT_TRUE(std::find(bought["chats"].begin(), bought["chats"].end(), c) != bought["chats"].end()) << c;
        ASSERT_NO_FATAL_FAILURE(shot("chats-bought"));
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
    }

    // Whether the client's log holds `text` (its standard error, where it logs).
    static bool logged(DrivenClient& c, const std::string& text) { return c.logTail(1 << 24).find(text) != std::string::npos; }
    // Runs half-second waits of `c` until its log holds `text`; at most `tries` of them.
    static bool awaitLogged(DrivenClient& c, const std::string& text, int tries = 120) {
        for (int i = 0; i < tries; ++i) {
            if (logged(c, text)) return true;
            c.send("wait frames 30");
            if (c.expectPrefix("waited").empty()) return false;
        }
        return logged(c, text);
    }

    // A second player, a new headless guest, meets this one in a quick
    // match; this player sends the line `text` (chat `chat`) from the match's
    // quick chat, and the other side receives it.
    void sendsALineInAMatch(const std::string& text, int chat) {
        DrivenClient other(dir_, services_->base(), e2e::profileFolder(dir_, "opponent", 1, {{"skipQualityPopup", true}}));
        for (DrivenClient* c : {&other}) {
            c->send("wait screen SignUpScreen");
            ASSERT_TRUE(c->expect("found screen SignUpScreen"));
            c->send("tap play-guest");
            ASSERT_TRUE(c->expect("tapped play-guest"));
            c->send("wait screen MainMenu");
            ASSERT_TRUE(c->expect("found screen MainMenu"));
            c->send("wait frames 60");
            ASSERT_FALSE(c->expectPrefix("waited").empty());
        }
        for (DrivenClient* c : {client_.get(), &other}) {
            c->send("tap 1on1-btn");
            ASSERT_TRUE(c->expect("tapped 1on1-btn"));
            c->send("wait screen FindOpponentScreen");
            ASSERT_TRUE(c->expect("found screen FindOpponentScreen"));
        }
        for (DrivenClient* c : {client_.get(), &other}) {
            c->send("wait screen GameScreen");
            ASSERT_TRUE(c->expect("found screen GameScreen")) << c->logTail(4000);
        }
        ASSERT_NO_FATAL_FAILURE(frames(60));
        ASSERT_NO_FATAL_FAILURE(tap("ingame-chat-btn"));
        ASSERT_NO_FATAL_FAILURE(frames(10));
        ASSERT_NO_FATAL_FAILURE(shot("match-chat-menu"));
        ASSERT_NO_FATAL_FAILURE(step("tap-text " + text, "tapped text " + text));
        const std::string sent = "Sent chat message #" + std::to_string(chat);
        const std::string received = "Received chat message #" + std::to_string(chat);
        EXPECT_TRUE(awaitLogged(client(), sent)) << "the line was not sent";
        EXPECT_TRUE(awaitLogged(other, received)) << "the other side did not receive the line\n" << other.logTail(4000);
        ASSERT_NO_FATAL_FAILURE(frames(20));
        ASSERT_NO_FATAL_FAILURE(shot("match-chat-sent"));
        other.send("quit");
        EXPECT_TRUE(other.expect("quit"));
        EXPECT_EQ(other.waitExit(), 0);
    }

    std::filesystem::path dir_, shots_;
    std::unique_ptr<StandIn> services_;
    std::unique_ptr<DrivenClient> client_;
    std::string profile_;
    std::int64_t id_ = 0;
};

TEST_P(ShopClientsE2E, ASeededPlayerShopsFromTheMainMenuAndTheClientAgreesWithTheDatabaseAfterEveryStep) {
    // The standard cue's level and shards, and energy for a recharge.
    const json standard = cue(STANDARD_CUE);
    ASSERT_TRUE(standard.is_object() && cue(PREMIUM_CUE).is_object());
    ASSERT_NO_FATAL_FAILURE(seededPlayerOnTheMainMenu(
        {{"gold", 5000},
         {"energy", 200},
         {"level", standard["lr"].get<int>() + 1},
         {"cueShards", {{"cue", STANDARD_CUE}, {"shards", standard["sn"].get<int>()}}}}));
    ASSERT_NO_FATAL_FAILURE(buysEnergy());
    ASSERT_NO_FATAL_FAILURE(cannotAffordEnergy());
    ASSERT_TRUE(services_->admin("user", {{"id", id_}, {"set", {{"gold", 5000}}}}).is_object());
    ASSERT_NO_FATAL_FAILURE(aDroppedAnswerRetriedChargesOnce());
    ASSERT_NO_FATAL_FAILURE(toTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(cues(STANDARD_CUE, PREMIUM_CUE));
    ASSERT_NO_FATAL_FAILURE(avatars(4));
    ASSERT_NO_FATAL_FAILURE(friendSlots(2));
    ASSERT_NO_FATAL_FAILURE(gold(1, "WELCOME10", 10));
    ASSERT_NO_FATAL_FAILURE(chatPack(2));
    // One of the pack's lines, in a match.
    const json line = [] {
        for (const auto& c : catalogue()["chats"])
            if (c.value("id", 0) == 7) return c;
        return json();
    }();
    ASSERT_NO_FATAL_FAILURE(sendsALineInAMatch(localised(line["c"]), 7));
    ASSERT_NO_FATAL_FAILURE(step("quit", "quit"));
    EXPECT_EQ(client().waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopClientsE2E,
                         ::testing::Values(Run{"English16x9", 1, "960x540"}, Run{"Farsi4x3", 2, "720x540"},
                                           Run{"English4x3", 1, "720x540"}, Run{"Farsi16x9", 2, "960x540"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
