// Two client processes, each with its own storage folder and machine id and
// tutorial mode off, one in English and one in Farsi: both play as new guests,
// press 1-on-1 on the main menu, meet in the stand-in's "QuickLobby", see the
// reveal and reach the game screen of the same match.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "DrivenClient.h"
#include "StandIn.h"
#include "support/TestDirs.h"

namespace {


void toTheMatchmakingScreen(DrivenClient& c) {
    c.send("wait screen SignUpScreen");
    ASSERT_TRUE(c.expect("found screen SignUpScreen"));
    c.send("tap play-guest");
    ASSERT_TRUE(c.expect("tapped play-guest"));
    c.send("wait screen MainMenu");
    ASSERT_TRUE(c.expect("found screen MainMenu"));
    // The menu's enter animation turns the row on once it is in place.
    c.send("wait frames 60");
    ASSERT_FALSE(c.expectPrefix("waited").empty());
    c.send("tap 1on1-btn");
    ASSERT_TRUE(c.expect("tapped 1on1-btn"));
    c.send("wait screen FindOpponentScreen");
    ASSERT_TRUE(c.expect("found screen FindOpponentScreen"));
}

TEST(MatchmakingClientsE2E, AnEnglishAndAFarsiClientMeetInTheQuickLobbyAndReachTheGame) {
    const auto dir = testdirs::fresh("matchmaking-clients");
    StandIn services(dir / "services", true);
    ASSERT_TRUE(services.running()) << services.error();
    DrivenClient en(dir, services.base(), e2e::profileFolder(dir, "en", 1));
    DrivenClient fa(dir, services.base(), e2e::profileFolder(dir, "fa", 2));
    toTheMatchmakingScreen(en);
    toTheMatchmakingScreen(fa);
    // The greeting, the reveal (166 frames), then 2 s: the game screen on both.
    for (DrivenClient* c : {&en, &fa}) {
        c->send("wait screen GameScreen");
        ASSERT_TRUE(c->expect("found screen GameScreen"));
    }
    // One match room holds them both.
    auto rooms = services.admin("rooms/list");
    ASSERT_TRUE(rooms.is_object() && rooms.contains("rooms")) << rooms.dump();
    int matches = 0;
    for (const auto& r : rooms["rooms"])
        if (r.value("name", "") == "QuickMatch" && r.value("clients", 0) == 2) ++matches;
    EXPECT_EQ(matches, 1) << rooms.dump();
    for (DrivenClient* c : {&en, &fa}) {
        c->send("quit");
        EXPECT_TRUE(c->expect("quit"));
        EXPECT_EQ(c->waitExit(), 0);
    }
}

} // namespace
