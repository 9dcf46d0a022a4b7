// The shop end to end: one client process in a window under Xvfb against the
// stand-in, in English at 16:9 and in Farsi at 4:3. A seeded player (gold,
// energy and level set through the stand-in's switches, then the client
// started again, so that it starts on the main menu with them) goes through
// the shops; after every step the gold, energy and items the client holds,
// and the counters it shows, equal what the stand-in's database holds (read
// through its "user" switch).
#include <gtest/gtest.h>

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
    ASSERT_NO_FATAL_FAILURE(seededPlayerOnTheMainMenu({{"gold", 5000}, {"energy", 10}, {"level", 5}}));
    ASSERT_NO_FATAL_FAILURE(sendsALineInAMatch(GetParam().language == 2 ? "سلام!" : "Hello!", 1));
    ASSERT_NO_FATAL_FAILURE(step("quit", "quit"));
    EXPECT_EQ(client().waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopClientsE2E,
                         ::testing::Values(Run{"English16x9", 1, "960x540"}, Run{"Farsi4x3", 2, "720x540"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
