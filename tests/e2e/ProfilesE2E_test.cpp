// A new guest in English and one in Farsi, each in a window of its own
// against the stand-in: the main menu's profile panel opens the own profile,
// which loads the private profile from the back end and shows the guest's
// statistics, the guest's account link and the cups; the close button takes
// it away. Pictures of each are kept in the build's test artefacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DrivenClient.h"
#include "StandIn.h"
#include "lang/Strings.h"
#include "support/TestDirs.h"

namespace {

void step(DrivenClient& c, const std::string& command, const std::string& report) {
    c.send(command);
    ASSERT_TRUE(c.expect(report)) << "no \"" << report << "\" after \"" << command << "\"";
}

void frames(DrivenClient& c, int n) { step(c, "wait frames " + std::to_string(n), "waited " + std::to_string(n) + " frames"); }

TEST(ProfilesE2E, TheMenusPanelOpensTheOwnProfileLoadedFromTheBackEndInBothLanguages) {
    const auto dir = testdirs::fresh("profiles-e2e");
    StandIn services(dir / "services", true);
    ASSERT_TRUE(services.running()) << services.error();
    for (int language : {1, 2}) {
        const std::string code = language == 1 ? "en" : "fa";
        SCOPED_TRACE(code);
        const Strings& s = language == 1 ? Strings::english() : Strings::farsi();
        // The news seen already, so no news popup covers the menu.
        DrivenClient c(dir, services.base(), e2e::profileFolder(dir, code, language, {{"newsTS", 2147483647}}), "960x540");
        step(c, "wait screen SignUpScreen", "found screen SignUpScreen");
        step(c, "tap play-guest", "tapped play-guest");
        step(c, "wait screen MainMenu", "found screen MainMenu");
        frames(c, 60);
        const std::string menu = std::string(TEST_OUTPUT_DIR) + "/profiles-menu-" + code + ".png";
        step(c, "screenshot " + menu, "screenshot " + menu);

        step(c, "tap profilePanel", "tapped profilePanel");
        step(c, "wait popup PrivatePlayerProfilePopup", "found popup PrivatePlayerProfilePopup");
        frames(c, 60);
        // The answer of "/getUserPrivateProfile" is shown: a new guest's record.
        step(c, "read gamesValue", "read gamesValue: 0 / 0");
        step(c, "read percentValue", "read percentValue: 0%");
        step(c, "read accountLink", "read accountLink: " + s.secureAccount);
        c.send("where exclamation-mark");
        EXPECT_FALSE(c.expectPrefix("where exclamation-mark ").empty()) << "the guest's warning picture";
        const std::string own = std::string(TEST_OUTPUT_DIR) + "/profiles-own-" + code + ".png";
        step(c, "screenshot " + own, "screenshot " + own);
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(own, ec), 0u) << own;

        step(c, "tap close-btn", "tapped close-btn");
        frames(c, 60);
        c.send("where accountLink");
        EXPECT_FALSE(c.expectAnyPrefix({"where accountLink ", "error no accountLink"}).rfind("where ", 0) == 0)
            << "the popup is gone";
        step(c, "quit", "quit");
        EXPECT_EQ(c.waitExit(), 0);
    }
}

} // namespace
