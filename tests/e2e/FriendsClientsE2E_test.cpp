// Two client processes in windows under Xvfb, each with its own storage
// folder and machine id and tutorial mode off, one in English and one in
// Farsi, then the other way round, against the stand-in services: A finds B
// by name and sends a request, B sees it and accepts, both see the other
// online, they chat both ways and the unread mark clears on reading, A
// challenges B who declines, A challenges again and B accepts, both open the
// game screen of one "Friendly_" room and play it out with autoplay; a
// challenge to a friend who has quit shows the offline card.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DrivenClient.h"
#include "StandIn.h"
#include "lang/LanguageManager.h"
#include "support/TestDirs.h"

namespace {

using e2e::DrivenClient;
using nlohmann::json;

const Strings& textsOf(int language) {
    static LanguageManager en, fa;
    en.language(LanguageManager::ENGLISH);
    fa.language(LanguageManager::FARSI);
    return language == LanguageManager::FARSI ? fa.STRINGS() : en.STRINGS();
}

struct Player {
    std::unique_ptr<DrivenClient> client;
    int language = 1;
    std::int64_t id = 0;
    std::string name;
};

void step(DrivenClient& c, const std::string& command, const std::string& report) {
    c.send(command);
    ASSERT_TRUE(c.expect(report)) << "no \"" << report << "\" after \"" << command << "\"\n" << c.logTail(4000);
}

json ask(DrivenClient& c, const std::string& what) {
    c.send("friends " + what);
    const std::string r = c.expectPrefix("friends " + what + " ");
    return json::parse(r.empty() ? std::string("null") : r.substr(what.size() + 9), nullptr, false);
}

// Asks again every half second (30 frames) until `done` holds; at most `tries` times.
bool until(DrivenClient& c, const std::string& what, const std::function<bool(const json&)>& done, int tries = 120) {
    for (int i = 0; i < tries; ++i) {
        if (done(ask(c, what))) return true;
        c.send("wait frames 30");
        if (c.expectPrefix("waited").empty()) return false;
    }
    return false;
}

bool holds(const json& list, std::int64_t id, const std::function<bool(const json&)>& also = nullptr) {
    if (!list.is_array()) return false;
    for (const auto& u : list)
        if (u.value("id", std::int64_t(-1)) == id && (!also || also(u))) return true;
    return false;
}

void toTheMenu(Player& p) {
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "wait screen SignUpScreen", "found screen SignUpScreen"));
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "tap play-guest", "tapped play-guest"));
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "wait screen MainMenu", "found screen MainMenu"));
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "wait frames 60", "waited 60 frames"));
    const json s = ask(*p.client, "state");
    ASSERT_TRUE(s.is_object()) << s;
    p.id = s["me"].value("id", std::int64_t(0));
    p.name = s["me"].value("u", std::string());
    ASSERT_GT(p.id, 0);
    ASSERT_FALSE(p.name.empty());
}

void toTheClub(Player& p) {
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "tap play-friends-btn", "tapped play-friends-btn"));
    ASSERT_NO_FATAL_FAILURE(step(*p.client, "wait screen PlayWithFriendScreen", "found screen PlayWithFriendScreen"));
}

// The chat popup's lines hold `text` (from the view).
bool seesLine(Player& p, const std::string& text) {
    return until(*p.client, "lines", [&](const json& l) {
        for (const auto& line : l.value("lines", json::array()))
            if (line.value("m", "") == text) return true;
        return false;
    });
}

bool cardSays(Player& p, const std::string& message) {
    return until(*p.client, "card", [&](const json& c) { return c.is_object() && c.value("message", "") == message; });
}

void playTogether(int languageA, int languageB) {
    const auto dir = testdirs::fresh(std::string("friends-clients-") + (languageA == 1 ? "en-fa" : "fa-en"));
    StandIn services(dir / "services", false);
    ASSERT_TRUE(services.running()) << services.error();
    Player a, b;
    a.language = languageA;
    b.language = languageB;
    a.client = std::make_unique<DrivenClient>(dir, services.base(), e2e::profileFolder(dir, "a", languageA), "960x540");
    b.client = std::make_unique<DrivenClient>(dir, services.base(), e2e::profileFolder(dir, "b", languageB), "960x540");
    ASSERT_NO_FATAL_FAILURE(toTheMenu(a));
    ASSERT_NO_FATAL_FAILURE(toTheMenu(b));

    // A finds B by name and asks to be friends.
    ASSERT_NO_FATAL_FAILURE(toTheClub(a));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "type searchInput " + b.name, "typed searchInput"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap search-btn", "tapped search-btn"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait object row-" + b.name, "found object row-" + b.name));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap row-" + b.name + "/add-friend-btn", "tapped row-" + b.name + "/add-friend-btn"));
    ASSERT_TRUE(until(*a.client, "state", [&](const json& s) { return holds(s["byMe"], b.id); }));

    // B sees the request (the menu's mark) and accepts it in the club.
    ASSERT_TRUE(until(*b.client, "state", [&](const json& s) { return s.value("newRequests", false) && holds(s["toMe"], a.id); }));
    ASSERT_NO_FATAL_FAILURE(toTheClub(b));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "wait object row-" + a.name, "found object row-" + a.name));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "tap row-" + a.name + "/accept-btn", "tapped row-" + a.name + "/accept-btn"));

    // Both see the other as an online friend within the cycle's bounds.
    auto online = [](const json& u) { return u.value("o", false); };
    ASSERT_TRUE(until(*a.client, "state", [&](const json& s) { return holds(s["current"], b.id, online); }));
    ASSERT_TRUE(until(*b.client, "state", [&](const json& s) { return holds(s["current"], a.id, online); }));
    // A's search row turns into a friend's row.
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait object row-" + b.name + "/challenge-btn",
                                 "found object row-" + b.name + "/challenge-btn"));

    // A writes while B is not in the conversation: B's unread mark comes and
    // goes when B reads it; then B answers in the popup and A reads it there.
    const std::string fromA = languageA == 2 ? "سلام دوست من 1" : "hello friend 1";
    const std::string fromB = languageB == 2 ? "سلام، بازی کنیم؟ 2" : "hi, shall we play? 2";
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap row-" + b.name + "/ingame-chat-btn", "tapped row-" + b.name + "/ingame-chat-btn"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait popup ChatPopup", "found popup ChatPopup"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait frames 120", "waited 120 frames"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "type chatInput " + fromA, "typed chatInput"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap send-btn", "tapped send-btn"));
    ASSERT_TRUE(seesLine(a, fromA)) << "the room sends the line back to its writer";
    ASSERT_TRUE(until(*b.client, "state", [&](const json& s) {
        const json unread = s.value("unread", json::array());
        return s.value("chatUnread", false) && std::find(unread.begin(), unread.end(), json(a.id)) != unread.end();
    }))
        << "B hears of the waiting line";
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "tap chat-btn", "tapped chat-btn"));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "wait popup ChatPopup", "found popup ChatPopup"));
    ASSERT_TRUE(seesLine(b, fromA)) << "the waiting line is shown when the conversation opens";
    ASSERT_TRUE(until(*b.client, "state", [&](const json& s) { return s.value("unread", json::array()).empty() &&
                                                                     !s.value("chatUnread", true); }))
        << "reading clears the unread mark";
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "wait frames 120", "waited 120 frames"));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "type chatInput " + fromB, "typed chatInput"));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "tap send-btn", "tapped send-btn"));
    ASSERT_TRUE(seesLine(a, fromB));
    ASSERT_TRUE(seesLine(b, fromB));
    // In order, on both sides.
    for (Player* p : {&a, &b}) {
        const json l = ask(*p->client, "lines");
        ASSERT_GE(l.value("lines", json::array()).size(), 2u) << l;
        const auto& lines = l["lines"];
        EXPECT_EQ(lines[lines.size() - 2].value("m", ""), fromA) << l;
        EXPECT_EQ(lines[lines.size() - 1].value("m", ""), fromB) << l;
    }
    for (Player* p : {&a, &b}) ASSERT_NO_FATAL_FAILURE(step(*p->client, "back", "back"));

    // A challenges; B declines; A sees the declined card.
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait frames 60", "waited 60 frames"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap row-" + b.name + "/challenge-btn", "tapped row-" + b.name + "/challenge-btn"));
    ASSERT_TRUE(cardSays(a, textsOf(a.language).waitingForOpponentResponce)) << ask(*a.client, "card") << a.client->logTail(3000);
    ASSERT_TRUE(cardSays(b, textsOf(b.language).challengeRequest)) << ask(*b.client, "card") << b.client->logTail(3000);
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "tap cancel-btn", "tapped cancel-btn"));
    ASSERT_TRUE(cardSays(a, textsOf(a.language).challengeWasCanceled)) << ask(*a.client, "card") << a.client->logTail(3000);
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap ok-btn", "tapped ok-btn"));
    ASSERT_TRUE(until(*a.client, "card", [](const json& c) { return c.is_object() && c.empty(); }));

    // Again, once B's inbox has been seen empty (until then B drops any
    // request from the partner it just declined); B accepts, A starts: both
    // on the game screen of one friendly room.
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "wait frames 600", "waited 600 frames"));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap row-" + b.name + "/challenge-btn", "tapped row-" + b.name + "/challenge-btn"));
    ASSERT_TRUE(cardSays(b, textsOf(b.language).challengeRequest)) << ask(*b.client, "card") << b.client->logTail(3000);
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "tap ok-btn", "tapped ok-btn"));
    ASSERT_TRUE(cardSays(a, textsOf(a.language).challengeAccepted)) << ask(*a.client, "card") << a.client->logTail(3000);
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap ok-btn", "tapped ok-btn"));
    for (Player* p : {&a, &b}) ASSERT_NO_FATAL_FAILURE(step(*p->client, "wait screen GameScreen", "found screen GameScreen"));
    // One friendly room, as both clients joined it.
    std::string roomKey;
    for (Player* p : {&a, &b}) {
        const std::string log = p->client->logTail(1 << 24);
        const auto at = log.find("MatchJoiner: joining ");
        ASSERT_NE(at, std::string::npos) << "no friendly room joined";
        const auto from = at + std::string("MatchJoiner: joining ").size();
        const std::string key = log.substr(from, log.find_first_of(" \n", from) - from);
        EXPECT_EQ(key.rfind("Friendly_", 0), 0u) << key;
        if (roomKey.empty()) roomKey = key;
        EXPECT_EQ(key, roomKey) << "the two clients joined different rooms";
    }
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "autoplay on 3", "autoplay on"));
    ASSERT_NO_FATAL_FAILURE(step(*b.client, "autoplay on 4", "autoplay on"));
    bool over[2] = {false, false};
    DrivenClient* both[2] = {a.client.get(), b.client.get()};
    auto quiet = std::chrono::steady_clock::now();
    while (!over[0] || !over[1]) {
        for (int i = 0; i < 2; ++i)
            for (const std::string& r : both[i]->drain(20)) {
                quiet = std::chrono::steady_clock::now();
                if (r == "popup MatchResultsView") over[i] = true;
                // The first pocket call's hint.
                else if (r == "popup NotificationPopup") both[i]->send("tap ok-btn");
                // A slow software renderer brings the offer of plainer graphics; declined.
                else if (r == "popup ConfirmationPopup") both[i]->send("tap cancel-btn");
            }
        ASSERT_LT(std::chrono::steady_clock::now() - quiet, polling::HANG_GUARD) << "the match stalled";
    }
    // Out of the results: the back key walks the post-match views until the club is back.
    for (Player* p : {&a, &b}) {
        ASSERT_NO_FATAL_FAILURE(step(*p->client, "autoplay off", "autoplay off"));
        p->client->send("wait screen PlayWithFriendScreen");
        bool back = false;
        for (int i = 0; i < 20 && !back; ++i) {
            p->client->send("back");
            p->client->send("wait frames 90");
            const std::string r = p->client->expectAnyPrefix({"found screen PlayWithFriendScreen", "waited 90"});
            back = r == "found screen PlayWithFriendScreen";
        }
        ASSERT_TRUE(back) << p->client->logTail(4000);
    }

    // B goes: a challenge sent before A's club has seen B go shows the offline
    // card, and A then sees B offline.
    // Back from the match both are online again.
    ASSERT_TRUE(until(*a.client, "state", [&](const json& s) { return holds(s["current"], b.id, online); }));
    // B's process ends at once, as a phone's system ends an app: its last
    // presence stands until it is too old, and A's challenge goes out first.
    b.client->kill();
    const json before = ask(*a.client, "state");
    if (holds(before["current"], b.id, online)) {
        ASSERT_NO_FATAL_FAILURE(step(*a.client, "tap row-" + b.name + "/challenge-btn", "tapped row-" + b.name + "/challenge-btn"));
        EXPECT_TRUE(cardSays(a, textsOf(a.language).challengeOppGoesOffline)) << ask(*a.client, "card");
    } else {
        ADD_FAILURE() << "B was shown offline before A could challenge: " << before;
    }
    ASSERT_TRUE(until(*a.client, "state", [&](const json& s) {
        return holds(s["current"], b.id, [](const json& u) { return !u.value("o", true); });
    }));
    ASSERT_NO_FATAL_FAILURE(step(*a.client, "quit", "quit"));
    EXPECT_EQ(a.client->waitExit(), 0);
}

TEST(FriendsClientsE2E, AnEnglishPlayerBefriendsChatsWithAndChallengesAFarsiPlayer) { playTogether(1, 2); }
TEST(FriendsClientsE2E, AFarsiPlayerBefriendsChatsWithAndChallengesAnEnglishPlayer) { playTogether(2, 1); }

} // namespace
