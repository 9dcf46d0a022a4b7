/*
 * Runs the settings popup against a real preference file and checks that its rows show the stored
 * values, save a change at once and open what they lead to. A test opens the popup with show,
 * scrolls to a row and taps its control with tapIn, and then reads the file through a second
 * UserPreferences object, as a restarted application would. The sign-out request is replaced by a
 * function that keeps its callbacks, so a test decides when and how the request is answered. The
 * file, the menu links and the request hook outlive one test, so they are reset or restored around
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "../UiFixture.h"
#include "data/local/UserPreferences.h"
#include "platform/runtime/AppFolders.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/TextPopup.h"
#include "ui/settings/ButtonRow.h"
#include "ui/settings/RadioRow.h"
#include "ui/settings/SettingsPopup.h"
#include "ui/settings/TextRow.h"
#include "ui/settings/ToggleRow.h"

namespace {

std::filesystem::path prefsFile() { return platform::AppFolders::storageDir() / UserPreferences::FILE_NAME; }

class SettingsPopupTest : public UiTest {
protected:
    // The file is removed before the new preferences load, so nothing saved by an earlier test is
    // read. This comes after the base SetUp because the preferences hang on the application
    // object.
    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::remove(prefsFile());
        App::_I_().preferences = std::make_shared<UserPreferences>();
        App::_I_().preferences->load();
        SettingsPopup::logoutRequest() = nullptr;
    }
    // A test's request function captures local variables of the test by reference. They are gone
    // by now, so the function must not stay installed.
    void TearDown() override {
        SettingsPopup::logoutRequest() = nullptr;
        UiTest::TearDown();
    }
    // One second lets the popup finish coming in, and validating the scroller settles the layout,
    // so the row positions tapIn reads are current. The result is null if the popup on top is not
    // the settings.
    std::shared_ptr<SettingsPopup> show() {
        popups->showPopup(PopupClass::of<SettingsPopup>());
        run(1);
        auto p = std::dynamic_pointer_cast<SettingsPopup>(popups->current()->popup());
        EXPECT_TRUE(p);
        if (p) p->scroller()->validate();
        return p;
    }
public:
    // Scrolls the row into view and taps the control.
    void tapIn(SettingsPopup& p, BaseSettingsRow& row, platform::DisplayObject& control) {
        p.scroller()->setVerticalScrollPosition(row.y());
        p.scroller()->validate();
        tap(control);
    }
protected:
    // Null when no popup is up or the one on top is of another class, so it can also be used to
    // check that a popup is not there.
    template <class T>
    std::shared_ptr<T> top() {
        return popups->current() ? std::dynamic_pointer_cast<T>(popups->current()->popup()) : nullptr;
    }
    UserPreferences& prefs() { return *App::_I_().preferences; }
};

TEST_F(SettingsPopupTest, TheElevenRowsInOrderOfTheirFourKinds) {
    auto p = show();
    ASSERT_TRUE(p);
    const auto& s = App::_I_().languages->STRINGS();
    ASSERT_EQ(p->rows().size(), 11u);
    // The third row has no fixed title: it names the current quality, which is the high one on
    // fresh preferences.
    const std::string titles[] = {s.sound,    s.chat,     s.qualityHigh,   s.tapToAim,         s.cuePowerbar, s.tutorial,
                                  s.language, s.signOut,  s.privacyPolicy, s.termsAndConditions, s.version};
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(p->rows()[i]->title()->text(), titles[i]) << i;
    EXPECT_EQ(p->versionRow()->info()->text(), "3.211");
    // Each control stands 14 in from the trailing edge.
    auto trailingGap = [](BaseSettingsRow& row, platform::DisplayObject& control) {
        const auto b = control.getBounds(&row);
        return row.width() - (b.x + b.width);
    };
    EXPECT_NEAR(trailingGap(*p->soundRow(), *p->soundRow()->toggle()), 14, 0.5);
    EXPECT_NEAR(trailingGap(*p->qualityRow(), *p->qualityRow()->button()), 14, 0.5);
    EXPECT_NEAR(trailingGap(*p->versionRow(), *p->versionRow()->info()), 14, 1.5);
    // Rows stack 14 apart.
    EXPECT_FLOAT_EQ(p->rows()[1]->y() - p->rows()[0]->y(), 87 + 14);
    EXPECT_EQ(p->width(), 748);
    EXPECT_EQ(p->height(), 668);
}

TEST_F(SettingsPopupTest, OpeningSavesNothingAndShowsTheStoredValues) {
    {
        // A separate object writes the file and goes out of scope. The application's preferences
        // then load it, so the popup can only show what went through the file.
        UserPreferences stored;
        stored.load();
        stored.setChatMuted(true);
        stored.setTapToAim(true);
        stored.setPowerBarOrientation(1);
        stored.setGraphicsQuality(2);
    }
    prefs().load();
    const auto written = std::filesystem::last_write_time(prefsFile());
    // Moving the write time back an hour makes a save visible: it would stamp the present time,
    // while two writes close together could carry the same time on a coarse file clock.
    std::filesystem::last_write_time(prefsFile(), written - std::chrono::hours(1));
    auto p = show();
    // The sound and chat rows show the opposite of the stored mute flag: chat is muted, so its
    // toggle is off, and sound is not, so its toggle is on. Tap to aim is shown as stored.
    EXPECT_TRUE(p->soundRow()->toggle()->isSelected());
    EXPECT_FALSE(p->chatRow()->toggle()->isSelected());
    EXPECT_TRUE(p->tapToAimRow()->toggle()->isSelected());
    EXPECT_EQ(p->powerBarRow()->group()->selectedIndex(), 1);
    EXPECT_EQ(p->qualityRow()->title()->text(), App::_I_().languages->STRINGS().qualityLow);
    EXPECT_EQ(std::filesystem::last_write_time(prefsFile()), written - std::chrono::hours(1));
}

TEST_F(SettingsPopupTest, EachPreferenceRowSavesAtOnceAndTheValueIsBackAfterARestart) {
    // The change is made through the row's control. The check must be false before the tap and
    // true after it, and it is applied both to the live preferences and to those read back from
    // the file.
    struct Case {
        const char* name;
        std::function<void(SettingsPopupTest&, SettingsPopup&)> change;
        std::function<bool(const UserPreferences&)> changed;
    };
    const Case cases[] = {
        {"sound",
         [](SettingsPopupTest& t, SettingsPopup& p) { t.tapIn(p, *p.soundRow(), *p.soundRow()->toggle()); },
         [](const UserPreferences& u) { return u.soundMuted(); }},
        {"chat", [](SettingsPopupTest& t, SettingsPopup& p) { t.tapIn(p, *p.chatRow(), *p.chatRow()->toggle()); },
         [](const UserPreferences& u) { return u.chatMuted(); }},
        {"quality",
         [](SettingsPopupTest& t, SettingsPopup& p) { t.tapIn(p, *p.qualityRow(), *p.qualityRow()->button()); },
         [](const UserPreferences& u) { return u.graphicsQuality() == 1; }},
        {"tapToAim",
         [](SettingsPopupTest& t, SettingsPopup& p) { t.tapIn(p, *p.tapToAimRow(), *p.tapToAimRow()->toggle()); },
         [](const UserPreferences& u) { return u.tapToAim(); }},
        {"powerBar",
         [](SettingsPopupTest& t, SettingsPopup& p) {
             t.tapIn(p, *p.powerBarRow(), *p.powerBarRow()->horizontalRadio());
         },
         [](const UserPreferences& u) { return u.powerBarOrientation() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case is removed first. The assertion below makes sure the value
        // is not already the changed one, since the tap would then prove nothing.
        std::filesystem::remove(prefsFile());
        prefs().load();
        ASSERT_FALSE(c.changed(prefs()));
        auto p = show();
        c.change(*this, *p);
        EXPECT_TRUE(c.changed(prefs()));
        // Saved at once: a new start reads it back from the file.
        UserPreferences restarted;
        restarted.load();
        EXPECT_TRUE(c.changed(restarted));
        // And the settings built after that start show it.
        popups->purge();
        App::_I_().preferences = std::make_shared<UserPreferences>();
        App::_I_().preferences->load();
        // The application has a sound mute of its own besides the preference, so the simulated
        // restart hands the stored value over by hand. It is set back to false at the end of the
        // case.
        if (std::string(c.name) == "sound") App::_I_().setSoundMute(App::_I_().preferences->soundMuted());
        auto again = show();
        // All five rows are compared with the reloaded values, not just the one tapped, so a tap
        // that changed a neighbouring preference only on screen would be noticed.
        EXPECT_EQ(again->soundRow()->toggle()->isSelected(), !restarted.soundMuted());
        EXPECT_EQ(again->chatRow()->toggle()->isSelected(), !restarted.chatMuted());
        EXPECT_EQ(again->tapToAimRow()->toggle()->isSelected(), restarted.tapToAim());
        EXPECT_EQ(again->powerBarRow()->group()->selectedIndex(), restarted.powerBarOrientation());
        EXPECT_EQ(again->qualityRow()->title()->text(), SettingsPopup::qualityLabel(restarted.graphicsQuality()));
        popups->purge();
        App::_I_().setSoundMute(false);
    }
}

TEST_F(SettingsPopupTest, TheQualityButtonCyclesThroughThreeAndAStrangeValueShowsNA) {
    // Values outside 0 to 2 have no label. The next tap brings them back into range: 7 becomes 2
    // and -4 becomes 0.
    prefs().setGraphicsQuality(7);
    auto p = show();
    EXPECT_EQ(p->qualityRow()->title()->text(), "N/A");
    tapIn(*p, *p->qualityRow(), *p->qualityRow()->button());
    EXPECT_EQ(prefs().graphicsQuality(), 2);
    prefs().setGraphicsQuality(-4);
    tapIn(*p, *p->qualityRow(), *p->qualityRow()->button());
    EXPECT_EQ(prefs().graphicsQuality(), 0);
    // The tap before this loop left 0, so three taps give 1, 2 and then 0 again. A fresh object
    // reads the file after each tap to show that it was saved.
    for (int expected : {1, 2, 0}) {
        tapIn(*p, *p->qualityRow(), *p->qualityRow()->button());
        UserPreferences restarted;
        restarted.load();
        EXPECT_EQ(restarted.graphicsQuality(), expected);
        EXPECT_EQ(p->qualityRow()->title()->text(), SettingsPopup::qualityLabel(expected));
    }
}

TEST_F(SettingsPopupTest, TheLanguageAndTextRowsOpenTheirPopupsOverTheSettings) {
    auto p = show();
    tapIn(*p, *p->languageRow(), *p->languageRow()->button());
    run(1);
    EXPECT_TRUE(top<ChangeLanguagePopup>());
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
    top<ChangeLanguagePopup>()->pressBack();
    run(1);
    const auto& s = App::_I_().languages->STRINGS();
    // Each popup is closed again inside the loop because the next row can be tapped only with the
    // settings back on top. The texts are held as pointers into the application's strings.
    for (auto [row, text] : {std::pair{p->privacyRow(), &s.privacyPolicyText}, {p->termsRow(), &s.termsAndConditionsText}}) {
        tapIn(*p, *row, *row->button());
        run(1);
        auto textPopup = top<TextPopup>();
        ASSERT_TRUE(textPopup);
        EXPECT_EQ(textPopup->text()->text(), *text);
        textPopup->pressBack();
        run(1);
        EXPECT_EQ(top<SettingsPopup>(), p);
    }
}

TEST_F(SettingsPopupTest, TheTutorialRowOpensTheTutorialOnlyOnceTheSettingsHaveLeft) {
    // The link table is shared by the whole process, and the function put in below captures a
    // local counter, so the old entry has to be put back at the end.
    auto& links = MainMenuLinks::get().open;
    auto saved = links[MainMenuHost::Target::Tutorial];
    int opened = 0;
    links[MainMenuHost::Target::Tutorial] = [&](int) { return ++opened, true; };
    prefs().setTutorialModeOn(false);
    auto p = show();
    tapIn(*p, *p->tutorialRow(), *p->tutorialRow()->button());
    EXPECT_TRUE(prefs().tutorialModeOn());
    // The tutorial preference is set at the tap, but the link runs later: not within the first 0.5
    // s, while the settings leave, and once by the end of the full second.
    run(0.5);
    EXPECT_EQ(opened, 0);
    run(0.5);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(p));
    links[MainMenuHost::Target::Tutorial] = saved;
}

TEST_F(SettingsPopupTest, ANetworkFailureOfTheSignOutClosesTheQuestionAndItsRetrySignsOutWithoutAsking) {
    int sent = 0;
    SettingsPopup::OnData succeed;
    SettingsPopup::OnFail fail;
    // Nothing is answered here. The callbacks are moved out to the test, and each new request
    // overwrites those of the one before.
    SettingsPopup::logoutRequest() = [&](SettingsPopup::OnData onData, SettingsPopup::OnFail onFail) {
        ++sent;
        succeed = std::move(onData);
        fail = std::move(onFail);
    };
    auto p = show();
    tapIn(*p, *p->signOutRow(), *p->signOutRow()->button());
    run(1);
    auto question = top<ConfirmationPopup>();
    ASSERT_TRUE(question);
    tap(*question->okButton());
    EXPECT_EQ(sent, 1);
    // The question stays up while the request runs.
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(question));
    fail(ServerError(ServerError::IO_ERROR));
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(question));
    auto retry = top<ConfirmationPopup>();
    ASSERT_TRUE(retry);
    // The sign-out was already confirmed, so OK on the retry dialog sends the second request
    // directly, with no new question on top.
    tap(*retry->okButton());
    run(1);
    // The second request has replaced the stored callbacks, so the failure below answers the retry
    // and not the first request.
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(top<ConfirmationPopup>());
    // Another failure, not of the network: nothing more is shown, the settings stay.
    fail(ServerError(ServerError::BAD_REQUEST_ERROR));
    run(1);
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_EQ(top<SettingsPopup>(), p);
}

TEST_F(SettingsPopupTest, AcceptedSignOutClearsTheGuestFlagEvenAfterThePopupsAreGone) {
    prefs().setIsUserGuest(true);
    SettingsPopup::OnData succeed;
    SettingsPopup::logoutRequest() = [&](SettingsPopup::OnData onData, SettingsPopup::OnFail) {
        succeed = std::move(onData);
    };
    auto p = show();
    tapIn(*p, *p->signOutRow(), *p->signOutRow()->button());
    run(1);
    tap(*top<ConfirmationPopup>()->okButton());
    // The popups go while the request is still waiting, so the success callback has to do its work
    // without the settings popup on screen.
    popups->purge();
    ASSERT_TRUE(succeed);
    succeed(nlohmann::json::object());
    EXPECT_FALSE(prefs().isUserGuest());
    // The guest mark has a file of its own, so clearing the flag in memory is not enough: the next
    // start would find the file.
    EXPECT_FALSE(std::filesystem::exists(platform::AppFolders::storageDir() / UserPreferences::GUEST_FILE_NAME));
}

} // namespace

namespace {

TEST_F(SettingsPopupTest, ASettingsPopupTornDownWithTheApplicationWritesNothing) {
    // At exit the popups go after the application: a radio leaving its group
    // moves the selection, and that must reach no preference, or a new
    // application would be made to save its defaults over the player's file.
    prefs().setLanguage(2);
    prefs().setPowerBarOrientation(0);
    const auto before = std::filesystem::last_write_time(prefsFile());
    std::filesystem::last_write_time(prefsFile(), before - std::chrono::hours(1));
    int heard = 0;
    {
        // Both objects are made while the application exists and are released after it is
        // destroyed, so their destructors run without an application. The separate row counts its
        // callback directly, which shows a moved selection even if nothing is written.
        auto row = std::make_shared<RadioRow>("power bar", 0, [&](int) { ++heard; });
        auto popup = std::make_shared<SettingsPopup>();
        popups->purge();
        App::destroyInstance();
        popup.reset();
        row.reset();
    }
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(App::hasInstance());
    EXPECT_EQ(std::filesystem::last_write_time(prefsFile()), before - std::chrono::hours(1));
    // The time check shows that the file was not written; reading it back also shows that the
    // values set above are still in it.
    UserPreferences stored;
    stored.load();
    EXPECT_EQ(stored.language(), 2);
    EXPECT_EQ(stored.powerBarOrientation(), 0);
}

} // namespace
