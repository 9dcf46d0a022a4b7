// The client process driven through its command pipe against the local
// stand-in: start-up from the language choice to the forced update, the
// store link recorded by the test profile, a second start that skips the
// language choice; sign-up as a guest and by registering (with the
// personal-data step) to the main menu, a restart straight to it, a wrong
// password, and the language popup's restart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"
#include "encryption/Crypt.h"
#include "engine/iap/CafeBazaarUtils.h"
#include "lang/Strings.h"
#include "support/Polling.h"

namespace {

using e2e::DrivenClient;
using e2e::Seen;
using e2e::seen;
using e2e::awaitPath;

// A file that can't be opened gives an empty string instead of an exception, so a missing file
// shows up as a failed comparison in the caller.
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
    // Set before either client starts, so that both the first and the second start below run into
    // the update popup.
    ASSERT_TRUE(standIn.admin("version", {{"v", 3.3}}).is_object());
    const std::string profile = (dir / "profile").string();
    {
        // The inner scope ends this client before the second one starts, since both use the same
        // profile folder.
        DrivenClient client(dir, standIn.base(), profile);
        client.send("wait screen ChooseLanguageScreen");
        ASSERT_TRUE(client.expect("found screen ChooseLanguageScreen"));
        client.send("tap farsiBtn");
        ASSERT_TRUE(client.expect("tapped farsiBtn"));
        client.send("wait popup UpdatePopup");
        ASSERT_TRUE(client.expect("found popup UpdatePopup"));
        client.send("tap update-btn");
        ASSERT_TRUE(client.expect("tapped update-btn"));
        // No quit command is sent here: tapping the update button has to end the process by
        // itself, with exit code 0.
        EXPECT_EQ(client.waitExit(), 0);
    }
    // The whole file is compared, newline included, so a second recorded link fails this as surely
    // as a missing one. It is read after the exit, when the client can write no more.
    EXPECT_EQ(slurp(std::filesystem::path(profile) / "links"),
              std::string(CafeBazaarUtils::STORE_DETAILS_PREFIX) + CafeBazaarUtils::GAME_PACKAGE_ID + "\n");
    {
        // Same profile, and this time no language button is tapped: reaching the update popup
        // without that tap is what shows the stored choice was used.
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


// The expected paths stand in this order among those answered (the main menu asks for more).
::testing::AssertionResult inOrder(const std::vector<Seen>& requests, const std::vector<std::string>& expected) {
    // Index of the next expected path still to be met. A request moves it on by one at most and
    // other requests are passed over: with /getConfig and /getAppInit expected, the answers
    // /getConfig, /registerGuest, /getAppInit take it 0, 1, 1, 2, which equals the size and
    // succeeds. An empty expected list succeeds at once.
    std::size_t next = 0;
    for (const auto& r : requests)
        if (next < expected.size() && r.path == expected[next]) ++next;
    if (next == expected.size()) return ::testing::AssertionSuccess();
    std::string got;
    for (const auto& r : requests) got += r.path + " ";
    // The return above guarantees that next is still inside expected here. The path named is the
    // first one not met; later ones may be missing too.
    return ::testing::AssertionFailure() << "missing " << expected[next] << " in order; answered: " << got;
}
// Counts whole reports that are equal to the given one; a report that merely starts with or
// contains it does not count.
std::size_t count(const std::vector<std::string>& reports, const std::string& report) {
    return static_cast<std::size_t>(std::count(reports.begin(), reports.end(), report));
}
// Gives the first request with that path, or null. The pointer goes into the caller's vector, so
// the vector must outlive its use, and an older request with the same path hides a newer one
// unless the log was cleared between them.
const Seen* find(const std::vector<Seen>& requests, const std::string& path) {
    for (const auto& r : requests)
        if (r.path == path) return &r;
    return nullptr;
}
// A null request, an absent key and a value that is not a string all read as "", so find's result
// can be passed in unchecked. The contains test has to come before the indexing, because a const
// JSON object must not be indexed by a key it lacks. Where absent and empty must be told apart,
// ask the fields directly.
std::string field(const Seen* r, const char* key) {
    return r && r->fields.contains(key) && r->fields[key].is_string() ? r->fields[key].get<std::string>() : "";
}

class StartupFlowTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(TEST_OUTPUT_DIR) / (std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Leftovers under the same name would include a profile, and a client with a saved
        // language or token would skip the screens these tests wait for.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
    }
    void TearDown() override {
        standIn.reset();
        std::filesystem::remove_all(dir);
    }
    std::string profile(const std::string& name) { return (dir / name).string(); }
    // A first start: picks the language and waits for the sign-up screen.
    void toSignUp(DrivenClient& client, const std::string& languageButton) {
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_TRUE(client.ask("tap " + languageButton, "tapped " + languageButton));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
    }
    // Asks for the field's hint line until it reads `text`.
    static bool hintReads(DrivenClient& client, const std::string& name, const std::string& text) {
        const std::string head = "read " + name + ": ";
        std::string last;
        // The hint changes some time after the tap, so the label is read again and again. An empty
        // result means no matching report came, and asking further is pointless. A label without
        // text is different: it still gives the head, such as "read passwordField: ", and the
        // polling goes on.
        polling::until([] {}, [&] {
            client.send("read " + name);
            last = client.expectPrefix(head);
            return last.empty() || last == head + text;
        });
        // Compared again because the polling also stops when no report came, which must count as a
        // failure.
        return last == head + text;
    }
    std::filesystem::path dir;
    std::unique_ptr<StandIn> standIn;
};

TEST_F(StartupFlowTest, AGuestReachesTheMainMenuAndARestartGoesStraightThereWithTheSavedToken) {
    for (const std::string language : {"en", "frs"}) {
        SCOPED_TRACE(language);
        const std::string prof = profile("guest-" + language);
        // find takes the first match, so without this the second round would look at the first
        // round's /getConfig and see the wrong language.
        standIn->admin("requests", {{"clear", true}});
        {
            DrivenClient client(dir, standIn->base(), prof);
            toSignUp(client, language == "en" ? "englishBtn" : "farsiBtn");
            ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
            ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
            ASSERT_TRUE(client.ask("quit", "quit"));
            EXPECT_EQ(client.waitExit(), 0);
        }
        const auto first = seen(*standIn);
        EXPECT_TRUE(inOrder(first, {"/getConfig", "/registerGuest", "/getAppInit"}));
        EXPECT_EQ(field(find(first, "/getConfig"), "l"), language);
        // This also gives the token comparison at the end of the round its meaning: two missing
        // tokens would both read as "" and count as equal.
        EXPECT_FALSE(field(find(first, "/getAppInit"), "tkn").empty());
        // Cleared again, so that the absence of /registerGuest below speaks about the restart
        // alone.
        standIn->admin("requests", {{"clear", true}});
        {
            DrivenClient client(dir, standIn->base(), prof);
            ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
            ASSERT_TRUE(client.ask("quit", "quit"));
            EXPECT_EQ(client.waitExit(), 0);
            EXPECT_EQ(count(client.reports, "found screen ChooseLanguageScreen"), 0u);
            // The main menu is the only screen: no sign-up on a start with a token.
            EXPECT_EQ(count(client.reports, "screenChanged"), 1u);
        }
        const auto second = seen(*standIn);
        EXPECT_TRUE(inOrder(second, {"/getConfig", "/getAppInit"}));
        EXPECT_FALSE(find(second, "/registerGuest"));
        // No language was picked in this start, so the value sent must come from the profile.
        EXPECT_EQ(field(find(second, "/getConfig"), "l"), language);
        EXPECT_EQ(field(find(second, "/getAppInit"), "tkn"), field(find(first, "/getAppInit"), "tkn"));
    }
}

TEST_F(StartupFlowTest, StartUpLoadsTheSoundsAndAButtonPressReachesTheMixer) {
    DrivenClient client(dir, standIn->base(), profile("sounds"));
    toSignUp(client, "englishBtn");
    // Returns the whole report, so one comparison checks both the loaded and the started count. If
    // the loaded count changes, both expected strings below need the new number.
    const auto sounds = [&] {
        client.send("sounds sfx_button_click");
        return client.expectPrefix("sounds ");
    };
    // The language screen comes before the sounds; nothing has sounded yet.
    EXPECT_EQ(sounds(), "sounds loaded 23 started 0");
    // The one button press between the two readings, which takes the started count from 0 to 1.
    ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
    ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
    EXPECT_EQ(sounds(), "sounds loaded 23 started 1");
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);
}

TEST_F(StartupFlowTest, ARegistrationInFarsiGoesThroughThePersonalDataAndTheEnergyGiftToTheMainMenu) {
    DrivenClient client(dir, standIn->base(), profile("register"));
    toSignUp(client, "farsiBtn");
    ASSERT_TRUE(client.ask("type usernameField sara2027", "typed usernameField"));
    ASSERT_TRUE(client.ask("type passwordField pass1234", "typed passwordField"));
    ASSERT_TRUE(client.ask("type confirmField pass1234", "typed confirmField"));
    ASSERT_TRUE(client.ask("tap signupSubmit", "tapped signupSubmit"));
    // The personal-data step is recognised by its field, and the typing must wait until that field
    // is there.
    ASSERT_TRUE(client.ask("wait object emailField", "found object emailField"));
    ASSERT_TRUE(client.ask("type emailField sara@example.com", "typed emailField"));
    // Farsi letters are taken in names.
    ASSERT_TRUE(client.ask("type firstNameField \u0633\u0627\u0631\u0627", "typed firstNameField"));
    ASSERT_TRUE(client.ask("type lastNameField Karimi", "typed lastNameField"));
    ASSERT_TRUE(client.ask("tap personalSubmit", "tapped personalSubmit"));
    // Nothing taps this popup away; the main menu is expected to follow while the test merely
    // waits.
    ASSERT_TRUE(client.ask("wait popup CurrencyRecievedPopup", "found popup CurrencyRecievedPopup"));
    ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);

    const auto requests = seen(*standIn);
    EXPECT_TRUE(inOrder(requests, {"/getConfig", "/registerUser", "/setUserPersonalInfo", "/getAppInit"}));
    const auto* reg = find(requests, "/registerUser");
    // A missing registration reads as "" and fails here, which matters because the inequality
    // below would accept an empty password.
    EXPECT_EQ(field(reg, "u"), "sara2027");
    // The stand-in keeps no password it was sent: the one the client scrambled signs the account in.
    EXPECT_NE(field(reg, "p"), Crypt::encrypt("pass1234", Crypt::KEY));
    {
        httplib::Client api("127.0.0.1", standIn->port());
        auto login = api.Post("/api/login", httplib::Params{{"u", "sara2027"}, {"p", Crypt::encrypt("pass1234", Crypt::KEY)},
                                                             {"d", "0"}, {"i", "startup-flow-login"}});
        // The result is empty when the request itself failed, and reading the body below would
        // then be invalid.
        ASSERT_TRUE(login);
        // Parsing without exceptions turns a malformed body into a value that is no object, so the
        // check below fails and prints the body.
        const auto answer = nlohmann::json::parse(login->body, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.contains("d") && answer["d"].contains("t")) << login->body;
    }
    const auto* info = find(requests, "/setUserPersonalInfo");
    EXPECT_EQ(field(info, "eml"), "sara@example.com");
    EXPECT_EQ(field(info, "fn"), "\u0633\u0627\u0631\u0627");
    EXPECT_EQ(field(info, "ln"), "Karimi");
    // The field calls above cope with a null request, but the next line dereferences it. It asks
    // contains directly because the key must be absent, not just empty.
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->fields.contains("ph"));
    const auto user = standIn->admin("user", {{"username", "sara2027"}});
    ASSERT_TRUE(user.is_object()) << user;
    ASSERT_TRUE(user.contains("user") && user["user"].is_object()) << user;
    EXPECT_EQ(user["user"].value("email", ""), "sara@example.com");
}

TEST_F(StartupFlowTest, AWrongPasswordShowsUnderItsField) {
    // The fault answers /login with error code 11 whatever is typed, so the test needs no existing
    // account.
    ASSERT_TRUE(standIn->admin("fault", {{"path", "/login"}, {"mode", "err"}, {"codes", {11}}}).is_object());
    DrivenClient client(dir, standIn->base(), profile("login"));
    toSignUp(client, "englishBtn");
    // In this mode there is no confirm field to fill, and the same submit button leads to /login.
    ASSERT_TRUE(client.ask("tap signupModeSwitch", "tapped signupModeSwitch"));
    ASSERT_TRUE(client.ask("type usernameField somebody", "typed usernameField"));
    ASSERT_TRUE(client.ask("type passwordField notmine1", "typed passwordField"));
    ASSERT_TRUE(client.ask("tap signupSubmit", "tapped signupSubmit"));
    // Seeing the request does not mean the client has handled its answer yet, which is why the
    // hint is then polled instead of read once.
    ASSERT_TRUE(awaitPath(*standIn, "/login"));
    EXPECT_TRUE(hintReads(client, "passwordField", Strings::english().wrongPassword));
    // One read is enough, since the answer has been handled by now. The username keeps its
    // ordinary hint, so the error landed on the password alone.
    ASSERT_TRUE(client.ask("read usernameField", "read usernameField: " + Strings::english().enter4to20AlphaNumetric));
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);
}

TEST_F(StartupFlowTest, TheLanguagePopupRestartsInTheOtherLanguage) {
    const std::string prof = profile("switch");
    {
        DrivenClient client(dir, standIn->base(), prof);
        toSignUp(client, "englishBtn");
        ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        // Cleared while the client runs, so that the wait for /getAppInit below can't be met by
        // the request of the first start.
        standIn->admin("requests", {{"clear", true}});
        // Marks where the reports stood, so that the screen changes of the first start are left
        // out of the count below.
        const std::size_t before = client.reports.size();
        ASSERT_TRUE(client.ask("popup ChangeLanguagePopup", "opened popup ChangeLanguagePopup"));
        ASSERT_TRUE(client.ask("tap farsiBtn", "tapped farsiBtn"));
        // Tapping the language does not restart yet; the confirmation has to be accepted first.
        ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
        ASSERT_TRUE(client.ask("tap ok-btn", "tapped ok-btn"));
        // Must come before the wait for the main menu: the old menu is still up when ok is tapped
        // and could satisfy that wait before the restart has happened.
        ASSERT_TRUE(awaitPath(*standIn, "/getAppInit"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
        // The restart keeps the login: the main menu comes back, no sign-up screen.
        const std::vector<std::string> after(client.reports.begin() + static_cast<std::ptrdiff_t>(before),
                                             client.reports.end());
        EXPECT_EQ(count(after, "screenChanged"), 1u);
    }
    auto requests = seen(*standIn);
    EXPECT_TRUE(inOrder(requests, {"/getConfig", "/getAppInit"}));
    EXPECT_FALSE(find(requests, "/registerGuest"));
    EXPECT_EQ(field(find(requests, "/getConfig"), "l"), "frs");
    // The choice outlives the process.
    standIn->admin("requests", {{"clear", true}});
    {
        DrivenClient client(dir, standIn->base(), prof);
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    // The temporary list lives until the end of this whole expression and field returns a copy, so
    // the pointer from find stays valid long enough.
    EXPECT_EQ(field(find(seen(*standIn), "/getConfig"), "l"), "frs");
}

} // namespace
