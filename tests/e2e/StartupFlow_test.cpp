// The client process driven through its command pipe against the local
// stand-in: start-up from the language choice to the forced update, the
// store link recorded by the test profile, and a second start that skips the
// language choice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"
#include "engine/iap/CafeBazaarUtils.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(StartupFlow, LanguageChoiceThenForcedUpdateRecordsTheStoreLinkAndASecondStartSkipsTheChoice) {
    const auto dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("startup-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    StandIn standIn(dir);
    ASSERT_TRUE(standIn.running()) << standIn.error();
    ASSERT_TRUE(standIn.admin("version", {{"v", 3.3}}).is_object());
    const std::string profile = (dir / "profile").string();
    {
        DrivenClient client(dir, standIn.base(), profile);
        client.send("wait screen ChooseLanguageScreen");
        ASSERT_TRUE(client.expect("found screen ChooseLanguageScreen"));
        client.send("tap farsiBtn");
        ASSERT_TRUE(client.expect("tapped farsiBtn"));
        client.send("wait popup UpdatePopup");
        ASSERT_TRUE(client.expect("found popup UpdatePopup"));
        client.send("tap update-btn");
        ASSERT_TRUE(client.expect("tapped update-btn"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    EXPECT_EQ(slurp(std::filesystem::path(profile) / "links"),
              std::string(CafeBazaarUtils::STORE_DETAILS_PREFIX) + CafeBazaarUtils::GAME_PACKAGE_ID + "\n");
    {
        DrivenClient client(dir, standIn.base(), profile);
        client.send("wait popup UpdatePopup");
        ASSERT_TRUE(client.expect("found popup UpdatePopup"));
        for (const auto& r : client.reports) EXPECT_NE(r, "found screen ChooseLanguageScreen");
        client.send("back");
        client.send("wait popup ConfirmationPopup");
        ASSERT_TRUE(client.expect("found popup ConfirmationPopup"));
        client.send("quit");
        ASSERT_TRUE(client.expect("quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
