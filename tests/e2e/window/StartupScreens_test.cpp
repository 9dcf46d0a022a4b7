// Pictures of every start-up screen and popup, in English (left to right)
// and in Farsi (right to left), taken through the driver from a windowed
// client against the stand-in. They are kept in the build's test-artefacts
// (startup-screens/) for a person to look at; the test checks that each one
// was drawn and holds more than a blank frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"

namespace {

using e2e::DrivenClient;

// A decoded screenshot, RGBA.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};
Picture decode(const std::filesystem::path& p) {
    Picture out;
    int n = 0;
    if (unsigned char* px = stbi_load(p.string().c_str(), &out.width, &out.height, &n, 4)) {
        out.rgba.assign(px, px + static_cast<std::size_t>(out.width) * out.height * 4);
        stbi_image_free(px);
    }
    return out;
}
// The mean difference per colour channel between the side strips
// (`strip` pixels wide) of `a` and those of `b` flipped left to right.
double flippedDifference(const Picture& a, const Picture& b, int strip) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.height; y += 3)
        for (int x = 0; x < a.width; x += 3) {
            if (x >= strip && x < a.width - strip) continue;
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(b.width - 1 - x, y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
            n += 3;
        }
    return n ? sum / n : 0;
}

std::string bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class StartupScreens : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        language = GetParam();
        dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("startup-screens-run-" + language + "-" + std::to_string(::getpid()));
        shots = std::filesystem::path(TEST_OUTPUT_DIR) / "startup-screens";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(shots);
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
        profile = (dir / "profile").string();
    }
    void TearDown() override {
        standIn.reset();
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    // Shoots frames until two in a row are the same (an opening animation
    // has ended; a screen that keeps moving gets its last of a few tries) and
    // keeps that one as NAME-LANGUAGE.png.
    void shoot(DrivenClient& client, const std::string& name) {
        SCOPED_TRACE(name);
        const std::string now = e2e::settledScreenshot(client, dir / "shot.png", shots / (name + "-" + language + ".png"));
        ASSERT_FALSE(now.empty()) << "no picture";
        // A PNG of one flat colour is a few hundred bytes; a drawn screen is far more.
        EXPECT_GT(now.size(), 4000u);
    }
    std::string button() const { return language == "en" ? "englishBtn" : "farsiBtn"; }
    std::string username() const { return "shot" + language + "2027"; }

    std::string language;
    std::filesystem::path dir, shots;
    std::unique_ptr<StandIn> standIn;
    std::string profile;
};

TEST_P(StartupScreens, EveryScreenAndPopupIsDrawn) {
    {
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "language-choice"));
        ASSERT_TRUE(client.ask("tap " + button(), "tapped " + button()));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "sign-up"));
        ASSERT_TRUE(client.ask("tap signupModeSwitch", "tapped signupModeSwitch"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "account-form-login"));
        ASSERT_TRUE(client.ask("tap signupModeSwitch", "tapped signupModeSwitch"));
        ASSERT_TRUE(client.ask("type usernameField " + username(), "typed usernameField"));
        ASSERT_TRUE(client.ask("type passwordField pass1234", "typed passwordField"));
        ASSERT_TRUE(client.ask("type confirmField pass1234", "typed confirmField"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "account-form-register"));
        ASSERT_TRUE(client.ask("tap signupSubmit", "tapped signupSubmit"));
        ASSERT_TRUE(client.ask("wait object emailField", "found object emailField"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "personal-data"));
        ASSERT_TRUE(client.ask("type emailField shot@example.com", "typed emailField"));
        ASSERT_TRUE(client.ask("type firstNameField Sara", "typed firstNameField"));
        ASSERT_TRUE(client.ask("type lastNameField Karimi", "typed lastNameField"));
        ASSERT_TRUE(client.ask("tap personalSubmit", "tapped personalSubmit"));
        ASSERT_TRUE(client.ask("wait popup CurrencyRecievedPopup", "found popup CurrencyRecievedPopup"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "main-menu-tutorial"));
        ASSERT_TRUE(client.ask("popup ChangeLanguagePopup", "opened popup ChangeLanguagePopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "language-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        // One lost answer: the retry dialog.
        ASSERT_TRUE(standIn->admin("fault", {{"path", "/getConfig"}, {"mode", "drop"}, {"count", 1}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "retry-dialog"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        ASSERT_TRUE(standIn->admin("version", {{"v", 3.3}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup UpdatePopup", "found popup UpdatePopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "update-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
        ASSERT_TRUE(standIn->admin("version", {{"v", nullptr}}).is_object());
    }
    {
        ASSERT_TRUE(standIn->admin("ban", {{"username", username()}, {"t", 3600}, {"txt", "Unfair play"}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup BanPopup", "found popup BanPopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "ban-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
}

// The main menu out of tutorial mode. Its first frame replaces a text texture
// while it is drawn, which the redraw gate must keep alive to its replay.
TEST_P(StartupScreens, TheMainMenuOutOfTutorialModeIsDrawn) {
    {
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_TRUE(client.ask("tap " + button(), "tapped " + button()));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_TRUE(client.ask("tutorial off", "tutorial off"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        // The tutorial played: the main menu out of its tutorial mode.
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "main-menu"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
}


// The start-up background is drawn mirrored in Farsi: beside the sign-up
// form (whose panel is centred) the Farsi frame shows the English frame
// flipped left to right. The English frame is not symmetric by itself, so an
// unmirrored background fails.
TEST_P(StartupScreens, TheStartUpBackgroundIsMirroredInFarsi) {
    if (language != "frs") GTEST_SKIP() << "compared in the Farsi run";
    auto signUp = [&](const std::string& lang, const std::string& profileDir) {
        DrivenClient client(dir, standIn->base(), profileDir, false);
        EXPECT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        const std::string b = lang == "en" ? "englishBtn" : "farsiBtn";
        EXPECT_TRUE(client.ask("tap " + b, "tapped " + b));
        EXPECT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        const auto shot = dir / ("background-" + lang + ".png");
        // Two equal frames in a row: the background's fade has ended.
        std::string last, now;
        for (int tries = 0; tries < 20 && (now.empty() || now != last); ++tries) {
            last = now;
            EXPECT_TRUE(client.ask("screenshot " + shot.string(), "screenshot " + shot.string()));
            now = bytes(shot);
        }
        EXPECT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
        std::filesystem::copy_file(shot, shots / ("background-" + lang + ".png"), std::filesystem::copy_options::overwrite_existing);
        return decode(shot);
    };
    const Picture en = signUp("en", (dir / "profile-en").string());
    const Picture fa = signUp("frs", (dir / "profile-frs").string());
    ASSERT_GT(en.width, 0);
    ASSERT_EQ(en.width, fa.width);
    ASSERT_EQ(en.height, fa.height);
    // Left and right of the 757-wide sign-up panel only the background shows.
    const int strip = (en.width - 757) / 2 - 20;
    ASSERT_GT(strip, 40);
    const double asymmetry = flippedDifference(en, en, strip);
    const double mirrored = flippedDifference(fa, en, strip);
    std::printf("background strips: English against itself flipped %.2f, Farsi against English flipped %.2f\n", asymmetry,
                mirrored);
    // The background's faint circles differ by about 1.5 a channel either way round.
    ASSERT_GT(asymmetry, 0.75) << "the background looks the same either way round; the test could not tell";
    EXPECT_LT(mirrored, asymmetry / 3) << "the Farsi background is not the English one mirrored";
}

INSTANTIATE_TEST_SUITE_P(Languages, StartupScreens, testing::Values("en", "frs"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
