/*
 * Drives the sign-up form, the personal-data form and the screen that hosts both over a scripted
 * transport. A typical test types into fields, submits, feeds in a canned answer and then checks
 * hints, popups, callbacks and stored state. The table at the top checks only the mapping from
 * back-end code to field and text. The later fixtures build on SignupTest, which supplies the
 * transport and the typing and answering helpers. The App singleton, the stored token, the guest
 * file and the Dev flags outlive a single test, so set-up and tear-down reset what the tests rely
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Dev.h"
#include "data/local/UserPreferences.h"
#include "data/model/UserDataModel.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/EnergyEvents.h"
#include "data/user/UserDataContext.h"
#include "encryption/Crypt.h"
#include "engine/TokenMaster.h"
#include "global/SignupErrorCodes.h"
#include "lang/Strings.h"
#include "ui/UiFixture.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/CurrencyRecievedPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/screen/ScreenController.h"
#include "ui/signup/PersonalDataComponent.h"
#include "ui/signup/PersonalInfoForSignUp.h"
#include "ui/signup/SignUpScreen.h"
#include "ui/signup/SignupComponent.h"

namespace {

using Host = SignupErrorCodes::Host;
using Target = SignupErrorCodes::Target;

// Where each host shows a code, in English.
struct CodeCase {
    // Becomes the last part of the test's name through the generator lambda below, so it must be
    // unique in the table and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Host host;
    // Means something only together with the host: the same number can land on a field in one host
    // and in the generic popup in another.
    int code;
    Target target;
    const char* text;
};

// Derives from the plain parameter fixture and not from UiTest, because show() is static and is
// handed its strings, so no stage is needed.
class SignupErrorCodesTable : public testing::TestWithParam<CodeCase> {};

TEST_P(SignupErrorCodesTable, EachHostShowsTheCodeWhereItBelongs) {
    const auto& c = GetParam();
    const auto shown = SignupErrorCodes::show(c.host, c.code, Strings::english());
    EXPECT_EQ(shown.target, c.target);
    EXPECT_EQ(shown.text, c.text);
}

// Code 2 shows why the host is part of the key: it gives a limit of 12 when registering and in the
// username popup, 20 when logging in, and the generic popup in the two hosts that do not list it.
// Any code a host does not list takes that same fallback, so 47 in the sign-up form ends up
// exactly like 12345.
INSTANTIATE_TEST_SUITE_P(
    Codes, SignupErrorCodesTable,
    testing::Values(
        CodeCase{"TooLongInRegisterMode", Host::SignupRegister, 2, Target::Username,
                 "Username too long. Use 12 characters or less"},
        CodeCase{"TooLongInLoginMode", Host::SignupLogin, 2, Target::Username,
                 "Username too long. Use 20 characters or less"},
        CodeCase{"TooLongInTheUsernamePopup", Host::UsernamePopup, 2, Target::Username,
                 "Username too long. Use 12 characters or less"},
        CodeCase{"TooLongUnknownToThePasswordPopup", Host::PasswordPopup, 2, Target::Popup, "Something went wrong"},
        CodeCase{"TooLongUnknownToPersonalData", Host::PersonalData, 2, Target::Popup, "Something went wrong"},
        CodeCase{"WrongPassword", Host::SignupLogin, 11, Target::Password, "Wrong password"},
        CodeCase{"WrongOldPassword", Host::PasswordPopup, 31, Target::OldPassword, "Wrong password"},
        CodeCase{"LoginUnsuccessful", Host::SignupLogin, 99, Target::Username, "Username and password do not match"},
        CodeCase{"DuplicateDevice", Host::SignupRegister, 79, Target::Popup,
                 "You have recently used this device to set up another account"},
        CodeCase{"MissingDevice", Host::SignupRegister, 78, Target::Popup, "Something went wrong"},
        CodeCase{"MinusOne", Host::SignupLogin, -1, Target::Popup, "Something went wrong"},
        CodeCase{"UnlistedCode", Host::SignupRegister, 12345, Target::Popup, "Something went wrong"},
        CodeCase{"PersonalCodeInTheSignupForm", Host::SignupRegister, 47, Target::Popup, "Something went wrong"},
        CodeCase{"ShortEmail", Host::PersonalData, 49, Target::Email, "Invalid email address"},
        CodeCase{"TakenEmail", Host::PersonalData, 51, Target::Email, "This email has already been taken"},
        CodeCase{"Phone", Host::PersonalData, 52, Target::Phone, "Invalid phone number"},
        CodeCase{"NotEnoughGold", Host::UsernamePopup, 74, Target::Popup, "Not enough gold"},
        CodeCase{"Mismatch", Host::PasswordPopup, -98, Target::Confirm, "Passwords don't match"}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// The toolkit on a stage, a back-end client over a scripted transport.
class SignupTest : public UiTest {
protected:
    // The token and the guest file are cleared here as well as in TearDown, so leftovers from an
    // interrupted run cannot decide a loadToken or isUserGuest check.
    void SetUp() override {
        UiTest::SetUp();
        TokenMaster::deleteToken();
        Dev::noNativeRuntime = false;
        // The client shares this fixture's transport, which is how tests can read what was sent
        // and play the back end's part through one object.
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        App::_I_().preferences->deleteGuestFile();
    }
    // Screens go first, while the fixture members that their callbacks write to still exist, and
    // the base class is torn down last.
    void TearDown() override {
        screens->purge();
        TokenMaster::deleteToken();
        App::_I_().preferences->deleteGuestFile();
        UiTest::TearDown();
    }
    // The callbacks are attached before the form joins the stage, so a height reported from then
    // on is recorded; the first test counts on finding exactly one entry. They capture the fixture
    // by raw pointer, so a form must not outlive it.
    std::shared_ptr<SignupComponent> form() {
        auto f = SignupComponent::create();
        f->loginSuceessCallback([this](double r, bool registered) { signedIn.push_back({r, registered}); });
        f->bgHeightCallback([this](float h) { heights.push_back(h); });
        stage->addChild(f);
        return f;
    }
    // Clearing first makes a second call replace the earlier text. The new text then goes through
    // the inner input's typeText and not through setText, so the field's character filter and
    // length limit apply as they do to a player's typing.
    static void type(const std::shared_ptr<TextInputComponent>& field, const std::string& text) {
        field->setText("");
        field->input()->input()->typeText(text);
    }
    // One line serves both the standing help text and the error, so a non-empty hint does not
    // prove an error; tests ask hasError() for that.
    static std::string hint(const std::shared_ptr<TextInputComponent>& field) { return field->hintLine()->text(); }
    // Walks the whole stack and not just the top popup, so two identical alerts count as two.
    // Popups of other kinds fail the cast and are skipped.
    int alerts(const std::string& text) {
        int n = 0;
        for (const auto& w : popups->stack())
            if (auto p = std::dynamic_pointer_cast<NotificationPopup>(w->popup()); p && p->messageLabel()->text() == text) ++n;
        return n;
    }
    // The argument is pasted in as raw JSON, so it must already be a valid value: {"t":"tok"} goes
    // out as {"v":3.211,"d":{"t":"tok"}}.
    void answer(const std::string& data) { transport->answerBody(R"({"v":3.211,"d":)" + data + "}"); }
    // Turns a comma-separated list into the error envelope: "2,777,-1" becomes
    // "err":[{"id":2},{"id":777},{"id":-1}]. The ids are copied unquoted, so they must be plain
    // numbers without gaps between commas. An empty string gives an empty list.
    void answerCodes(const std::string& ids) {
        std::string err = "[";
        std::size_t start = 0;
        while (start < ids.size()) {
            auto end = ids.find(',', start);
            // The last id has no comma after it. Ending it at the string's size moves start one
            // past the end, which stops the loop.
            if (end == std::string::npos) end = ids.size();
            // More than the opening bracket means an id was already written, so a separator is
            // due.
            if (err.size() > 1) err += ",";
            err += R"({"id":)" + ids.substr(start, end - start) + "}";
            start = end + 1;
        }
        transport->answerBody(R"({"v":3.211,"err":)" + err + "]}");
    }
    // Gives the last segment with its slash, such as "/login". at() throws if fewer requests were
    // sent, which fails the test instead of reading past the end.
    std::string path(std::size_t i) const {
        const auto& url = transport->requests.at(i).url;
        return url.substr(url.rfind('/'));
    }

    // Created with the fixture, so it exists before SetUp hands it to the client. GoogleTest
    // builds a new fixture for each test, so the request list starts empty.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // One entry per successful sign-in, in order: the loading indicator's rotation, then true
    // after a registration and false for a guest.
    std::vector<std::pair<double, bool>> signedIn;
    // Background heights in the order they were reported; back() is the current one.
    std::vector<float> heights;
};

// The checks run together and do not stop at the first failure, so a short name and a mismatch
// show at once. The mismatch is marked on the confirmation only, not on the password.
TEST_F(SignupTest, ChecksStopARegistrationBeforeAnythingIsSent) {
    auto f = form();
    ASSERT_TRUE(f->isBuilt());
    EXPECT_EQ(f->mode(), SignupComponent::Mode::Register);
    EXPECT_EQ(heights, std::vector<float>{522});
    type(f->usernameField(), "abc");
    type(f->passwordField(), "secret1");
    type(f->confirmField(), "secret2");
    f->submit();
    EXPECT_TRUE(transport->requests.empty());
    EXPECT_EQ(hint(f->usernameField()), "Username too short. Use 4 characters or more");
    EXPECT_EQ(hint(f->confirmField()), "Passwords don't match");
    EXPECT_TRUE(f->usernameField()->hasError());
    EXPECT_FALSE(f->passwordField()->hasError());
    // Mended: only the confirmation complains.
    type(f->usernameField(), "player1");
    f->submit();
    EXPECT_TRUE(transport->requests.empty());
    EXPECT_FALSE(f->usernameField()->hasError());
    // Once the error is gone, the line returns to the help text instead of going blank.
    EXPECT_EQ(hint(f->usernameField()), "Please enter between 4 and 12 alpha-numeric characters");
    EXPECT_TRUE(f->confirmField()->hasError());
}

// The limit follows the mode. Of the 26 letters typed, login keeps 20 (a to t), and switching back
// to register cuts those to 12 (a to l). The switch also drops the error that the back end had put
// on the name.
TEST_F(SignupTest, ALongLoginNameIsAcceptedAndCutWhenSwitchingBackToRegister) {
    auto f = form();
    f->switchMode();
    EXPECT_EQ(f->mode(), SignupComponent::Mode::Login);
    EXPECT_EQ(heights.back(), 426);
    EXPECT_EQ(f->title()->text(), "LOGIN");
    // The switch is labelled with the mode it leads to, so it is the opposite of the title.
    EXPECT_EQ(f->modeSwitch()->text(), "REGISTER");
    EXPECT_FALSE(f->confirmField()->visible());
    type(f->usernameField(), "abcdefghijklmnopqrstuvwxyz");  // 20 at most while logging in
    EXPECT_EQ(f->usernameField()->getText(), "abcdefghijklmnopqrst");
    type(f->passwordField(), "pass1234");
    f->submit();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(path(0), "/login");
    EXPECT_EQ(transport->requests[0].field("u"), "abcdefghijklmnopqrst");
    // Only scrambled.
    EXPECT_EQ(transport->requests[0].field("p"), Crypt::encrypt("pass1234", Crypt::KEY));
    EXPECT_NE(transport->requests[0].field("p"), "pass1234");
    EXPECT_TRUE(transport->requests[0].field("d").has_value());
    EXPECT_TRUE(transport->requests[0].field("i").has_value());
    // The button stays off while a request is pending, which prevents a second submit; an answer
    // with errors turns it on again.
    EXPECT_FALSE(f->submitButton()->isEnabled());
    EXPECT_TRUE(f->isRequesting());
    answerCodes("2");
    EXPECT_TRUE(f->submitButton()->isEnabled());
    EXPECT_EQ(hint(f->usernameField()), "Username too long. Use 20 characters or less");
    f->switchMode();
    EXPECT_EQ(f->usernameField()->getText(), "abcdefghijkl");
    EXPECT_FALSE(f->usernameField()->hasError());
    EXPECT_TRUE(f->confirmField()->visible());
    EXPECT_EQ(heights.back(), 522);
}

// Code 2 belongs to a field and raises no popup. 777 and -1 are unlisted and each open their own,
// so the expected count is two and not one merged alert.
TEST_F(SignupTest, BackEndCodesInRegisterModeAndUnlistedOnesAsOnePopupEach) {
    auto f = form();
    type(f->usernameField(), "player1");
    type(f->passwordField(), "pass1234");
    type(f->confirmField(), "pass1234");
    f->submit();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(path(0), "/registerUser");
    answerCodes("2,777,-1");
    EXPECT_EQ(hint(f->usernameField()), "Username too long. Use 12 characters or less");
    EXPECT_EQ(alerts("Something went wrong"), 2);
    EXPECT_TRUE(signedIn.empty());
}

TEST_F(SignupTest, AWrongPasswordShowsUnderThePasswordField) {
    auto f = form();
    f->switchMode();
    type(f->usernameField(), "player1");
    type(f->passwordField(), "nottheone");
    f->submit();
    answerCodes("11");
    EXPECT_EQ(hint(f->passwordField()), "Wrong password");
    EXPECT_FALSE(f->usernameField()->hasError());
    EXPECT_EQ(popups->stack().size(), 0u);
}

// Both sign-ins run in one test, so signedIn carries over and the registration is its second
// entry.
TEST_F(SignupTest, OnlyAGuestSignUpSetsTheGuestFlagAndEverySignInKeepsTheToken) {
    auto& prefs = *App::_I_().preferences;
    {
        auto f = form();
        f->playAsGuest();
        ASSERT_EQ(transport->requests.size(), 1u);
        EXPECT_EQ(path(0), "/registerGuest");
        // A guest has no name to send, so the field must be absent and not merely empty.
        EXPECT_FALSE(transport->requests[0].field("u").has_value());
        answer(R"({"t":"guest-token"})");
        ASSERT_EQ(signedIn.size(), 1u);
        EXPECT_FALSE(std::isnan(signedIn[0].first));  // the indicator's rotation
        EXPECT_FALSE(signedIn[0].second);
        EXPECT_TRUE(prefs.isUserGuest());
        EXPECT_EQ(TokenMaster::loadToken(), "guest-token");
        EXPECT_EQ(App::_I_().api->token(), "guest-token");
        EXPECT_FALSE(f->submitButton()->isEnabled());  // stays off until start-up moves on
        f->removeFromParent(true);
    }
    // Removes the flag set by the guest run; otherwise the later isUserGuest check would see that
    // old file and say nothing about registration.
    prefs.deleteGuestFile();
    auto f = form();
    type(f->usernameField(), "player1");
    type(f->passwordField(), "pass1234");
    type(f->confirmField(), "pass1234");
    f->submit();
    answer(R"({"t":"user-token"})");
    ASSERT_EQ(signedIn.size(), 2u);
    EXPECT_TRUE(signedIn[1].second);
    EXPECT_FALSE(prefs.isUserGuest());
    EXPECT_EQ(TokenMaster::loadToken(), "user-token");
}

// Two rules in one flow. An answer without "t" counts as a failure: it shows the popup and frees
// the button so that the player can try again. With the flag set, a token that does arrive goes to
// the client in memory but not to storage.
TEST_F(SignupTest, WithoutANativeRuntimeTheTokenIsNotWrittenAndAnAnswerWithoutATokenSignsNobodyIn) {
    Dev::noNativeRuntime = true;
    auto f = form();
    f->playAsGuest();
    answer(R"({"x":1})");
    EXPECT_TRUE(signedIn.empty());
    EXPECT_TRUE(f->submitButton()->isEnabled());
    EXPECT_EQ(alerts("Something went wrong"), 1);
    f->playAsGuest();
    answer(R"({"t":"tok"})");
    EXPECT_EQ(signedIn.size(), 1u);
    EXPECT_FALSE(TokenMaster::loadToken().has_value());
    EXPECT_EQ(App::_I_().api->token(), "tok");
    // The flag is global, so it is put back for tests of other fixtures in the same program.
    Dev::noNativeRuntime = false;
}

// The name is changed between the failure and the retry. The second request carries "player2", so
// the retry collects the fields anew and does not resend the stored request.
TEST_F(SignupTest, ANetworkFailureOffersTheRetryWhichReadsTheFieldsAgain) {
    auto f = form();
    f->switchMode();
    type(f->usernameField(), "player1");
    type(f->passwordField(), "pass1234");
    f->submit();
    transport->fail(platform::HttpFailure::InputOutput);
    // Must hold before going on, because the lines below dereference the current popup.
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    type(f->usernameField(), "player2");
    auto dialog = std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup());
    ASSERT_TRUE(dialog);
    tap(*dialog->okButton());
    run(1);
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(transport->requests[1].field("u"), "player2");
}

// The request is still open when the form is removed. The late answer must leave no trace in any
// of the three places a guest sign-in writes to: the callback, the guest flag and the stored
// token.
TEST_F(SignupTest, AnAnswerAfterTheFormWasClosedIsDropped) {
    auto f = form();
    f->playAsGuest();
    f->removeFromParent(true);
    answer(R"({"t":"late"})");
    EXPECT_TRUE(signedIn.empty());
    EXPECT_FALSE(App::_I_().preferences->isUserGuest());
    EXPECT_FALSE(TokenMaster::loadToken().has_value());
}

class PersonalDataTest : public SignupTest {
protected:
    // Like form(), attaches its callbacks before the component joins the stage. Heights go into
    // the list inherited from SignupTest.
    std::shared_ptr<PersonalDataComponent> personal() {
        auto p = PersonalDataComponent::create();
        p->bgHeightCallback([this](float h) { heights.push_back(h); });
        p->submitBtnEnableCallback([this](bool on) { states.push_back(on); });
        p->finishCallback([this] { ++finished; });
        stage->addChild(p);
        return p;
    }
    // Values the form reports for its host's submit button: false when a save goes out, true when
    // the back end refuses it. It stays empty if the form's own checks fail.
    std::vector<bool> states;
    // Counts finish callbacks, so a test can tell exactly one from a repeated call.
    int finished = 0;
};

TEST_F(PersonalDataTest, TheAwardShowsOnlyWithoutAStoredAddressAndStoredValuesFillTheFields) {
    auto p = personal();
    EXPECT_EQ(heights, std::vector<float>{379});
    EXPECT_TRUE(p->awardLabel()->visible());
    EXPECT_EQ(p->awardLabel()->text(), "Won 5 energy for fill in the form");
    p->removeFromParent(true);
    App::_I_().user->updateFromVO(
        nlohmann::json{{"eml", "a@b.cd"}, {"fn", "Sara"}, {"ln", "Karimi"}, {"ph", "+98 912"}});
    // A new form is needed, since the stored values are looked for in one created after the
    // update. The keys used for the update are the short ones the save request also uses.
    p = personal();
    EXPECT_FALSE(p->awardLabel()->visible());
    EXPECT_EQ(p->emailField()->getText(), "a@b.cd");
    EXPECT_EQ(p->firstNameField()->getText(), "Sara");
    EXPECT_EQ(p->lastNameField()->getText(), "Karimi");
    EXPECT_EQ(p->phoneField()->getText(), "+98 912");
}

TEST_F(PersonalDataTest, AnEmptyFormShowsThreeMessagesAtOnceAndSendsNothing) {
    auto p = personal();
    p->submitBtnTriggered();
    EXPECT_TRUE(transport->requests.empty());
    EXPECT_EQ(hint(p->emailField()), "Invalid email address");
    EXPECT_EQ(hint(p->firstNameField()), "First name required");
    EXPECT_EQ(hint(p->lastNameField()), "Last name required");
    // The phone is optional, so leaving it empty is not an error.
    EXPECT_FALSE(p->phoneField()->hasError());
    EXPECT_TRUE(states.empty());
}

// The letters are accepted as a range of code points. U+0622 lies below its start at U+0627 and
// the Persian digits lie above its end at U+06CC, so both are dropped although they belong to the
// same script block.
TEST_F(PersonalDataTest, NamesTakeHyphensLatinAndTheFarsiLettersOnly) {
    auto p = personal();
    // A space, a Latin digit, U+0622 and the Persian digits U+06F0..U+06F9 stay out.
    type(p->firstNameField(), "Ali-Reza 7\u0622\u06F0\u06F9");
    EXPECT_EQ(p->firstNameField()->getText(), "Ali-Reza");
    // U+0627 (alef) through U+06CC (Farsi yeh), both ends included.
    type(p->lastNameField(), "\u0627\u0628\u067E\u0686\u06A9\u06AF\u06CC");
    EXPECT_EQ(p->lastNameField()->getText(), "\u0627\u0628\u067E\u0686\u06A9\u06AF\u06CC");
    // The phone field keeps digits, the plus sign and the space; the hyphen and the letters are
    // dropped.
    type(p->phoneField(), "+98 912-abc");
    EXPECT_EQ(p->phoneField()->getText(), "+98 912");
}

// The answer carries a first name but no address or last name. The model therefore takes "Sara"
// from the answer over the Farsi spelling typed, and fills the other two from the fields.
TEST_F(PersonalDataTest, ASaveWithoutAPhoneFillsWhatTheAnswerLacksAndShowsTheGift) {
    auto p = personal();
    int filled = 0;
    App::_I_().events->addEventListener(EnergyEvents::INFO_FILLED, [&](auto&) { ++filled; });
    type(p->emailField(), "sara@example.com");
    type(p->firstNameField(), "\u0633\u0627\u0631\u0627");
    type(p->lastNameField(), "Karimi");
    p->submitBtnTriggered();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(path(0), "/setUserPersonalInfo");
    EXPECT_EQ(transport->requests[0].field("eml"), "sara@example.com");
    // An empty phone is left out of the request and not sent as an empty string.
    EXPECT_FALSE(transport->requests[0].field("ph").has_value());
    EXPECT_EQ(states, std::vector<bool>{false});
    answer(R"({"ud":{"fn":"Sara","fet":86400}})");
    // The second report is false again: after a successful save the button stays off, unlike after
    // an error.
    EXPECT_EQ(states, (std::vector<bool>{false, false}));
    const auto& user = *App::_I_().user->userData();
    EXPECT_EQ(user.email, "sara@example.com");
    EXPECT_EQ(user.firstName, "Sara");  // the answer's own value wins
    EXPECT_EQ(user.lastName, "Karimi");
    EXPECT_EQ(user.phoneNumber, "");
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<CurrencyRecievedPopup>());
}

// Without "ud" the typed values are not copied into the model either, so the address stays unset
// and no gift appears. The step still finishes, so the player is not held on the form.
TEST_F(PersonalDataTest, AnAnswerWithoutUserDataStillFinishesAndAppliesNothing) {
    auto p = personal();
    type(p->emailField(), "sara@example.com");
    type(p->firstNameField(), "Sara");
    type(p->lastNameField(), "Karimi");
    type(p->phoneField(), "0912");
    p->submitBtnTriggered();
    EXPECT_EQ(transport->requests[0].field("ph"), "0912");
    answer("{}");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(App::_I_().user->userData()->email.has_value());
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<CurrencyRecievedPopup>());
}

// 51 and 52 mark the email and the phone, even though the phone was left empty and passed the
// form's own checks. The button goes off and on again, and the form does not finish, so the player
// can correct the fields.
TEST_F(PersonalDataTest, BackEndCodesGoToTheirFieldsAndCodeTwoIsUnknownHere) {
    auto p = personal();
    type(p->emailField(), "sara@example.com");
    type(p->firstNameField(), "Sara");
    type(p->lastNameField(), "Karimi");
    p->submitBtnTriggered();
    answerCodes("51,52,2");
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(hint(p->emailField()), "This email has already been taken");
    EXPECT_EQ(hint(p->phoneField()), "Invalid phone number");
    EXPECT_EQ(alerts("Something went wrong"), 1);
    EXPECT_EQ(finished, 0);
}

class SignUpScreenTest : public SignupTest {
protected:
    // Returns nothing because ASSERT_TRUE only works in a void function; the screen is left in a
    // member for the test to use.
    void open() {
        screens->openSignUp([this](double r) { resumed.push_back(r); });
        screen = std::dynamic_pointer_cast<SignUpScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(screen);
    }
    // Needs open() first and the form still in register mode. Afterwards screen->form() is null
    // and the personal step has taken its place.
    void registerPlayer() {
        auto f = screen->form();
        type(f->usernameField(), "player1");
        type(f->passwordField(), "pass1234");
        type(f->confirmField(), "pass1234");
        f->submit();
        answer(R"({"t":"tok"})");
    }
    std::shared_ptr<SignUpScreen> screen;
    // The rotation passed on each time the screen lets start-up continue; NaN means there was no
    // indicator to carry over.
    std::vector<double> resumed;
};

// A guest sign-in reports registered as false, so the screen skips the personal step and resumes
// directly with the indicator's rotation.
TEST_F(SignUpScreenTest, ALoginHandsTheRotationBackAtOnce) {
    open();
    EXPECT_FALSE(screen->addToHistory);
    EXPECT_FLOAT_EQ(screen->background()->height(), 522);
    screen->form()->playAsGuest();
    answer(R"({"t":"tok"})");
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_FALSE(std::isnan(resumed[0]));
}

TEST_F(SignUpScreenTest, ARegistrationLeadsToThePersonalStepWhoseSkipSendsNothing) {
    open();
    registerPlayer();
    EXPECT_TRUE(resumed.empty());
    auto step = screen->personalStep();
    ASSERT_TRUE(step);
    EXPECT_FALSE(screen->form());
    EXPECT_FLOAT_EQ(screen->background()->height(), 593);
    // Registration has already sent a request, so the skip is checked against the count taken here
    // and not against zero.
    const auto sent = transport->requests.size();
    tap(*step->skipButton());
    ASSERT_EQ(resumed.size(), 1u);
    // Skipping starts no save and so no indicator, which leaves no rotation to hand back.
    EXPECT_TRUE(std::isnan(resumed[0]));
    EXPECT_EQ(transport->requests.size(), sent);
}

TEST_F(SignUpScreenTest, ThePersonalStepKeepsOneIndicatorAndIsPlacedAgainOnResize) {
    open();
    const float formX = screen->form()->x();
    registerPlayer();
    auto step = screen->personalStep();
    EXPECT_FLOAT_EQ(step->x(), formX);
    EXPECT_FLOAT_EQ(step->y(), 80);
    stage->setSize(1600, 720);
    // With the 757-wide panel, (1600 - 757) / 2 is 421.5, floored to 421 so that the step sits on
    // a whole pixel. The background must move with it.
    EXPECT_FLOAT_EQ(step->x(), std::floor((1600 - 757) / 2.f));
    EXPECT_FLOAT_EQ(screen->background()->x(), step->x());

    auto form = step->form();
    type(form->emailField(), "sara@example.com");
    type(form->firstNameField(), "Sara");
    type(form->lastNameField(), "Karimi");
    tap(*step->submitButton());
    ASSERT_TRUE(step->loading());
    EXPECT_FALSE(step->submitButton()->isEnabled());
    // Even an empty "ud" completes the save. Unlike the skip, this path had an indicator running,
    // so a real rotation comes back and the step lets go of its indicator.
    answer(R"({"ud":{}})");
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_FALSE(std::isnan(resumed[0]));
    EXPECT_FALSE(step->loading());
}

// Both Dev values are set to something other than their cleared state first, so the checks can
// show that the redirect resets them.
TEST_F(SignUpScreenTest, SigningOutClearsTheTournamentReturnAndOpensTheForm) {
    Dev::lastLeagueId = 3;
    Dev::goBackToTournamentScr = true;
    // Set before the redirect, because this screen is not opened through open() and its sign-in
    // reports to this callback instead.
    App::_I_().requestAppInitCallback([this](double r) { resumed.push_back(r); });
    App::_I_().redirectSignupScr();
    EXPECT_FALSE(Dev::goBackToTournamentScr);
    EXPECT_EQ(Dev::lastLeagueId, 0);
    screen = std::dynamic_pointer_cast<SignUpScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(screen);
    screen->form()->playAsGuest();
    answer(R"({"t":"tok"})");
    EXPECT_EQ(resumed.size(), 1u);
}

} // namespace
