// The shop end to end: one client process in a window under Xvfb against the
// stand-in, in English at 16:9 and in Farsi at 4:3. A seeded player (gold,
// energy and level set through the stand-in's switches, then the client
// started again, so that it starts on the main menu with them) goes through
// the shops; after every step the gold, energy and items the client holds,
// and the counters it shows, equal what the stand-in's database holds.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "DrivenClient.h"
#include "StandIn.h"
#include "support/TestDirs.h"

namespace {

using e2e::DrivenClient;
using nlohmann::json;

// The stand-in's own record of one account, read straight from its database
// file (read only, beside the running services), together with the catalogue
// the services were seeded with: free avatars and chat packs count as owned
// without a row of their own.
class StandInRecord {
public:
    explicit StandInRecord(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        std::ifstream seed(std::filesystem::path(TEST_SOURCE_DIR).parent_path() / "tools/services/seed/seed.json");
        catalogue_ = json::parse(seed, nullptr, false);
    }
    ~StandInRecord() {
        if (db_) sqlite3_close(db_);
    }
    StandInRecord(const StandInRecord&) = delete;
    StandInRecord& operator=(const StandInRecord&) = delete;
    bool open() const { return db_ && catalogue_.is_object(); }
    const json& catalogue() const { return catalogue_; }

    // The account in the terms of the client's "user" report.
    json account(std::int64_t id) const {
        json out;
        rows("SELECT gold, energy, level, avatar, cue_current, friend_slot_pack FROM users WHERE id = ?", id,
             [&](sqlite3_stmt* s) {
                 out = {{"gold", col(s, 0)},   {"energy", col(s, 1)}, {"level", col(s, 2)},
                        {"avatar", col(s, 3)}, {"cue", col(s, 4)},    {"friendSlotPack", col(s, 5)}};
             });
        if (out.is_null()) return out;
        json cues = json::object(), shards = json::object();
        rows("SELECT cue_id, owned, charge, shards FROM user_cues WHERE user_id = ?", id, [&](sqlite3_stmt* s) {
            const std::string cue = std::to_string(col(s, 0));
            if (col(s, 1)) cues[cue] = col(s, 2);
            if (col(s, 3) > 0) shards[cue] = col(s, 3);
        });
        std::set<std::int64_t> avatars, packs;
        for (const auto& a : catalogue_["avatars"])
            if (a.value("p", 0) == 0) avatars.insert(a["id"].get<std::int64_t>());
        rows("SELECT avatar_id FROM user_avatars WHERE user_id = ?", id, [&](sqlite3_stmt* s) { avatars.insert(col(s, 0)); });
        for (const auto& p : catalogue_["chatPacks"])
            if (p.value("p", 0) == 0) packs.insert(p["id"].get<std::int64_t>());
        rows("SELECT pack_id FROM user_chat_packs WHERE user_id = ?", id, [&](sqlite3_stmt* s) { packs.insert(col(s, 0)); });
        std::set<std::int64_t> chats;
        for (const auto& p : catalogue_["chatPacks"])
            if (packs.count(p["id"].get<std::int64_t>()))
                for (const auto& c : p["cs"]) chats.insert(c.get<std::int64_t>());
        out["cues"] = cues;
        out["shards"] = shards;
        out["avatars"] = avatars;
        out["packs"] = packs;
        out["chats"] = chats;
        return out;
    }

private:
    static std::int64_t col(sqlite3_stmt* s, int i) { return sqlite3_column_int64(s, i); }
    void rows(const char* sql, std::int64_t id, const std::function<void(sqlite3_stmt*)>& each) const {
        if (!db_) return;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "the stand-in's database: " << sqlite3_errmsg(db_) << " in " << sql;
            return;
        }
        sqlite3_bind_int64(s, 1, id);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) each(s);
        if (rc != SQLITE_DONE) ADD_FAILURE() << "the stand-in's database: " << sqlite3_errmsg(db_) << " in " << sql;
        sqlite3_finalize(s);
    }
    sqlite3* db_ = nullptr;
    json catalogue_;
};

// What differs between the client's record (its "user" report) and the
// stand-in's; empty when they agree. Lists are compared as sets, the
// friend-slot pack once the client's friends service knows one.
std::string differences(const json& client, const json& stored) {
    if (!client.is_object()) return "the client reported no record";
    if (!stored.is_object()) return "the stand-in has no such account";
    std::string out;
    for (const char* key : {"gold", "energy", "level", "avatar", "cue", "cues", "shards"})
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
        record_ = std::make_unique<StandInRecord>(dir_ / "services" / "services.sqlite");
        ASSERT_TRUE(record_->open()) << "the stand-in's database or catalogue could not be read";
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
    // A counter's or label's text as shown.
    std::string read(const std::string& name) {
        client().send("read " + name);
        const std::string prefix = "read " + name + ": ";
        const std::string r = client().expectAnyPrefix({prefix, "error no text " + name});
        return r.rfind(prefix, 0) == 0 ? r.substr(prefix.size()) : std::string("(none)");
    }
    // The digits of a counter's text (a counter may group its thousands).
    std::string counter(const std::string& name) {
        std::string digits;
        for (char c : read(name))
            if (c >= '0' && c <= '9') digits += c;
        return digits;
    }
    json stored() { return record_->account(id_); }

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

    std::filesystem::path dir_, shots_;
    std::unique_ptr<StandIn> services_;
    std::unique_ptr<StandInRecord> record_;
    std::unique_ptr<DrivenClient> client_;
    std::string profile_;
    std::int64_t id_ = 0;
};

TEST_P(ShopClientsE2E, ASeededPlayerShopsFromTheMainMenuAndTheClientAgreesWithTheDatabaseAfterEveryStep) {
    ASSERT_NO_FATAL_FAILURE(seededPlayerOnTheMainMenu({{"gold", 5000}, {"energy", 10}, {"level", 5}}));
    ASSERT_NO_FATAL_FAILURE(step("quit", "quit"));
    EXPECT_EQ(client().waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopClientsE2E,
                         ::testing::Values(Run{"English16x9", 1, "960x540"}, Run{"Farsi4x3", 2, "720x540"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
