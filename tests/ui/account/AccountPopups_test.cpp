/*
 * Drives the account popup (personal and password tabs) and the username popup from typed text to
 * the request sent and the reaction to its answer. A test opens a popup, types into its fields,
 * presses save, inspects the recorded request and then plays an answer by hand, so the state
 * between request and answer can be checked too. Results are read from the hint line under a
 * field, the warnings on the popup stack and the user's stored state. Parameterized tables cover
 * the error codes and length limits; single tests cover sessions, closing and the back key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/local/UserPreferences.h"
#include "data/model/UserDataModel.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "encryption/Crypt.h"
#include "engine/TokenMaster.h"
#include "ui/UiFixture.h"
#include "ui/account/EditPasswordPopup.h"
#include "ui/account/EditTextPopup.h"
#include "ui/account/UsernameChange.h"
#include "ui/popups/NotificationPopup.h"

namespace {

// The toolkit on a stage and a back-end client over a scripted transport.
class AccountTest : public UiTest {
protected:
    // The base SetUp comes first because it creates the application whose api and preferences are
    // used here. The client shares the transport member, so a test reads requests and plays
    // answers through that same object.
    void SetUp() override {
        UiTest::SetUp();
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        App::_I_().api->setToken(std::string("token-1"));
        App::_I_().preferences->deleteGuestFile();
    }
    // Popups and preferences are dealt with while the application still exists; UiTest::TearDown
    // destroys it. Deleting the guest file and the token keeps them from reaching the next test.
    void TearDown() override {
        popups->purge();
        App::_I_().preferences->deleteGuestFile();
        TokenMaster::deleteToken();
        UiTest::TearDown();
    }
    // Call this before openAccount: whether the password form gets an old-password field depends
    // on the guest state when the popup is opened.
    void becomeGuest() { App::_I_().preferences->setIsUserGuest(true); }
    // Opens on the personal tab for true and on the password tab for false, then runs 60 frames so
    // that the popup has settled before a test touches it.
    std::shared_ptr<EditPasswordPopup> openAccount(bool personalFirst) {
        auto p = std::make_shared<EditPasswordPopup>(personalFirst);
        popups->showPopupInstance(p);
        run(1);
        return p;
    }
    // Replaces the field's content. The text goes in through the inner input as keystrokes, so the
    // field's character set and length limit apply to it, which a prefilled name escapes.
    static void type(const std::shared_ptr<TextInputComponent>& field, const std::string& text) {
        field->setText("");
        field->input()->input()->typeText(text);
    }
    static std::string hint(const std::shared_ptr<TextInputComponent>& field) { return field->hintLine()->text(); }
    // Returns the message of each notification popup on the stack, in stack order. Popups of other
    // types fail the cast and are skipped, so an open account popup does not disturb the
    // comparison.
    std::vector<std::string> alerts() {
        std::vector<std::string> texts;
        for (const auto& w : popups->stack())
            if (auto p = std::dynamic_pointer_cast<NotificationPopup>(w->popup())) texts.push_back(p->messageLabel()->text());
        return texts;
    }
    // Compares by identity, so a second popup of the same type does not count. A popup that is
    // closing may need frames to leave the stack, which is why tests call run(1) before expecting
    // false.
    bool shown(const BasePopupPtr& popup) {
        for (const auto& w : popups->stack())
            if (w->popup() == popup) return true;
        return false;
    }
    // The argument is pasted in as raw JSON and must be valid by itself: answer("{}") sends
    // {"v":3.211,"d":{}}.
    void answer(const std::string& data) { transport->answerBody(R"({"v":3.211,"d":)" + data + "}"); }
    // Sends an error in place of data: answerCode(31) gives {"v":3.211,"err":[{"id":31}]}.
    void answerCode(int id) { transport->answerBody(R"({"v":3.211,"err":[{"id":)" + std::to_string(id) + "}]}"); }
    // Returns the last segment of the request's URL with its slash, such as "/changePassword". An
    // index past the recorded requests throws.
    std::string path(std::size_t i) const {
        const auto& url = transport->requests.at(i).url;
        return url.substr(url.rfind('/'));
    }
    // Created with the fixture object, so it already exists when SetUp hands it to the client.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
};

// The resting text of a password field's hint line; seeing it means that the field carries no
// error mark.
constexpr const char* HINT = "Please enter between 4 and 20 alpha-numeric characters";
constexpr const char* TOO_SHORT = "Password too short. Use 4 characters or more";
constexpr const char* TOO_LONG = "Password too long. Use 20 characters or less";

// What one code of an answer or a check shows: the texts under the old, new
// and confirm fields, and the warnings opened.
struct PasswordCase {
    const char* name;
    bool guest;
    // Typed texts (old ignored for a guest); `answer` is the back end's code when the check passes.
    const char* old;
    const char* pass;
    const char* confirm;
    // Empty when the local check is expected to stop the save, since there is then no request to
    // answer.
    std::optional<int> answer;
    // Not compared in a guest row, where the form has no such field.
    const char* oldShows;
    const char* passShows;
    const char* confirmShows;
    std::vector<std::string> warnings;
    bool sent;
};

class PasswordCodes : public AccountTest, public testing::WithParamInterface<PasswordCase> {};

// Fills the form, saves, and plays the row's code if there is one. For OldWrong, one request goes
// out, code 31 comes back, and the old field shows "Wrong password" while the other two keep the
// hint.
TEST_P(PasswordCodes, EachCodeGoesToItsField) {
    const auto& c = GetParam();
    if (c.guest) becomeGuest();
    auto popup = openAccount(false);
    auto form = popup->passwordForm();
    ASSERT_TRUE(form->isBuilt());
    // Stops the test here on a mismatch, because the steps below use the old field whenever the
    // row is not a guest's.
    ASSERT_EQ(form->hasOldField(), !c.guest);
    if (!c.guest) type(form->oldPasswordField(), c.old);
    type(form->passwordField(), c.pass);
    type(form->confirmField(), c.confirm);
    popup->pressSave();
    // Has to hold before the next step, which answers a request that must be pending.
    ASSERT_EQ(transport->requests.size(), c.sent ? 1u : 0u);
    if (c.answer) answerCode(*c.answer);
    if (!c.guest) {
        EXPECT_EQ(hint(form->oldPasswordField()), c.oldShows);
    }
    EXPECT_EQ(hint(form->passwordField()), c.passShows);
    EXPECT_EQ(hint(form->confirmField()), c.confirmShows);
    EXPECT_EQ(alerts(), c.warnings);
    // Whatever the code, the popup stays open and save works again, so the player can correct the
    // input and retry.
    EXPECT_TRUE(shown(popup));
    EXPECT_TRUE(popup->saveButton()->isEnabled());
}

// Codes 5 and 6 concern the new password's length, -12 and -13 the old one's, and -98 marks the
// confirm field. Codes without a field of their own, here 777 and -1, open the general warning and
// leave the hints alone. In the local rows, several fields can be marked at once: "abc" with "abd"
// is both too short (3 characters) and a mismatch. The comparison respects case, so "Secret1" and
// "secret1" differ.
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordCodes,
    testing::Values(
        PasswordCase{"UnsupportedChars", false, "old1", "new1", "new1", 7, HINT,
                     "Invalid password. Please use only Latin letters and digits", HINT, {}, true},
        PasswordCase{"TooShort", false, "old1", "new1", "new1", 5, HINT, TOO_SHORT, HINT, {}, true},
        PasswordCase{"TooLong", false, "old1", "new1", "new1", 6, HINT, TOO_LONG, HINT, {}, true},
        PasswordCase{"Required", false, "old1", "new1", "new1", 9, HINT, "Password is required", HINT, {}, true},
        PasswordCase{"Mismatch", false, "old1", "new1", "new1", -98, HINT, HINT, "Passwords don't match", {}, true},
        PasswordCase{"OldTooShort", false, "old1", "new1", "new1", -12, TOO_SHORT, HINT, HINT, {}, true},
        PasswordCase{"OldTooLong", false, "old1", "new1", "new1", -13, TOO_LONG, HINT, HINT, {}, true},
        PasswordCase{"OldWrong", false, "old1", "new1", "new1", 31, "Wrong password", HINT, HINT, {}, true},
        PasswordCase{"Unlisted", false, "old1", "new1", "new1", 777, HINT, HINT, HINT, {"Something went wrong"}, true},
        PasswordCase{"MinusOne", false, "old1", "new1", "new1", -1, HINT, HINT, HINT, {"Something went wrong"}, true},
        // A guest's form has no old field: such a code is a warning.
        PasswordCase{"OldWrongForAGuest", true, "", "new1", "new1", 31, "", HINT, HINT, {"Wrong password"}, true},
        // The local check, in its order, before anything is sent.
        PasswordCase{"EmptyOldPassword", false, "", "new1", "new1", std::nullopt, TOO_SHORT, HINT, HINT, {}, false},
        PasswordCase{"ShortNewAndMismatch", false, "old1", "abc", "abd", std::nullopt, HINT, TOO_SHORT,
                     "Passwords don't match", {}, false},
        PasswordCase{"CaseMismatch", true, "", "Secret1", "secret1", std::nullopt, "", HINT, "Passwords don't match",
                     {}, false}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

// Switching tabs changes the popup's height and swaps which form is attached, but both forms live
// on, so typed text survives the round trip.
TEST_F(AccountTest, TabsSizeThePopupAndKeepWhatWasTyped) {
    auto popup = openAccount(true);
    EXPECT_TRUE(popup->personalShown());
    EXPECT_EQ(popup->width(), 640);
    EXPECT_EQ(popup->height(), 569);
    // The tab being shown is the disabled one, so it cannot be pressed again.
    EXPECT_FALSE(popup->personalTab()->isEnabled());
    EXPECT_TRUE(popup->securityTab()->isEnabled());
    type(popup->personalForm()->firstNameField(), "Sara");
    tap(*popup->securityTab());
    EXPECT_FALSE(popup->personalShown());
    EXPECT_EQ(popup->height(), 513);  // a registered player: three fields
    // The visible form is a child of the popup and the hidden one has no parent at all, rather
    // than being merely invisible.
    EXPECT_EQ(popup->passwordForm()->parent(), popup.get());
    EXPECT_EQ(popup->personalForm()->parent(), nullptr);
    type(popup->passwordForm()->passwordField(), "abcd");
    tap(*popup->personalTab());
    EXPECT_EQ(popup->personalForm()->firstNameField()->getText(), "Sara");
    popup->showTab(false);
    EXPECT_EQ(popup->passwordForm()->passwordField()->getText(), "abcd");
    // The guest state is set after the first popup is gone and before the second is built. Without
    // the old-password field the popup is 85 lower: 513 becomes 428.
    popups->removePopup(popup);
    run(1);
    becomeGuest();
    popup = openAccount(false);
    EXPECT_EQ(popup->height(), 428);
    EXPECT_EQ(popup->passwordForm()->oldPasswordField(), nullptr);
}

// Follows a guest's save from request to answer. The answer ends the guest state and fires the
// event at once, while the popup needs further frames to leave.
TEST_F(AccountTest, AGuestSecuresTheAccountWithThePasswordOnly) {
    becomeGuest();
    int passwordSet = 0;
    App::_I_().events->addEventListener(App::EVENT_PASSWORD_SET, [&](platform::Event&) { ++passwordSet; });
    auto popup = openAccount(false);
    auto form = popup->passwordForm();
    type(form->passwordField(), "Secret12");
    type(form->confirmField(), "Secret12");
    // Characters outside the set and past 20 cannot be typed.
    type(form->confirmField(), "Secret12!");
    EXPECT_EQ(form->confirmField()->getText(), "Secret12");
    popup->pressSave();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(path(0), "/changePassword");
    // The expected value comes from the same Crypt call, so this checks that the password passes
    // through it with that key, not the cipher itself. It relies on equal input giving equal
    // output.
    EXPECT_EQ(transport->requests[0].field("p"), Crypt::encrypt("Secret12", Crypt::KEY));
    // For a guest the field is absent from the request, not sent empty.
    EXPECT_FALSE(transport->requests[0].field("op").has_value());
    EXPECT_FALSE(popup->saveButton()->isEnabled());
    // Switching tabs while the request runs leaves save off.
    popup->showTab(true);
    EXPECT_FALSE(popup->saveButton()->isEnabled());
    answer("{}");
    EXPECT_FALSE(App::_I_().preferences->isUserGuest());
    EXPECT_EQ(passwordSet, 1);
    run(1);
    EXPECT_FALSE(shown(popup));
}

TEST_F(AccountTest, ARegisteredPlayerSendsTheOldPasswordScrambled) {
    auto popup = openAccount(false);
    auto form = popup->passwordForm();
    type(form->oldPasswordField(), "oldpass");
    type(form->passwordField(), "newpass");
    type(form->confirmField(), "newpass");
    popup->pressSave();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].field("op"), Crypt::encrypt("oldpass", Crypt::KEY));
    // The refusal also makes save usable again, which the second pressSave below depends on.
    answerCode(31);
    EXPECT_EQ(hint(form->oldPasswordField()), "Wrong password");
    // The next submit clears the mark before its own check.
    type(form->passwordField(), "x");
    popup->pressSave();
    EXPECT_EQ(hint(form->oldPasswordField()), HINT);
    EXPECT_EQ(hint(form->passwordField()), TOO_SHORT);
}

// The reaction to an accepted password must not depend on the popup being alive: the account is
// secured on the server whether or not the player waited.
TEST_F(AccountTest, AnAcceptedPasswordEndsTheGuestStateAlsoAfterThePopupClosed) {
    becomeGuest();
    auto popup = openAccount(false);
    type(popup->passwordForm()->passwordField(), "Secret12");
    type(popup->passwordForm()->confirmField(), "Secret12");
    popup->pressSave();
    tap(*popup->closeButton());
    run(1);
    // Makes sure that the answer really arrives after the popup has gone; otherwise the test would
    // prove nothing new.
    ASSERT_FALSE(shown(popup));
    answer("{}");
    EXPECT_FALSE(App::_I_().preferences->isUserGuest());
}

// Same course as the previous test except that the token changes before the answer. The result
// belongs to the session of token-1, so the guest state under token-2 must stay.
TEST_F(AccountTest, AnAnswerForAnEarlierSessionLeavesTheNextAccountAlone) {
    becomeGuest();
    auto popup = openAccount(false);
    type(popup->passwordForm()->passwordField(), "Secret12");
    type(popup->passwordForm()->confirmField(), "Secret12");
    popup->pressSave();
    popups->purge();
    App::_I_().api->setToken(std::string("token-2"));
    answer("{}");
    EXPECT_TRUE(App::_I_().preferences->isUserGuest());
}

// Unlike the username popup, this one does not hold the back key while a request runs. Code 31
// would mark the old field of an open form, so the late answer shows that a disposed popup is left
// alone.
TEST_F(AccountTest, TheBackKeyRemovesTheAccountPopupAlsoDuringARequest) {
    auto popup = openAccount(false);
    type(popup->passwordForm()->oldPasswordField(), "oldpass");
    type(popup->passwordForm()->passwordField(), "newpass");
    type(popup->passwordForm()->confirmField(), "newpass");
    popup->pressSave();
    back();
    run(1);
    EXPECT_FALSE(shown(popup));
    answerCode(31);  // after disposal: nothing to mark, nothing opened
    EXPECT_TRUE(alerts().empty());
}

// --- the username popup

struct NameCase {
    const char* name;
    const char* prefilled;
    const char* typed;  // null: keep the prefilled text
    const char* fieldShows;
    // The names handed to the callback; empty when the length check refuses the save.
    std::vector<std::string> done;
};

class UsernameLengths : public AccountTest, public testing::WithParamInterface<NameCase> {};

// The popup hands over an accepted name and stays open, since closing is left to whoever supplied
// the callback. A refused name marks the field and never reaches the callback.
TEST_P(UsernameLengths, SaveChecksTheLengthBeforeHandingTheNameOver) {
    const auto& c = GetParam();
    std::vector<std::string> done;
    auto popup = std::make_shared<EditTextPopup>([&](const std::string& n) { done.push_back(n); }, c.prefilled,
                                                 "Change your username", 150);
    popups->showPopupInstance(popup);
    run(1);
    if (c.typed) type(popup->field(), c.typed);
    popup->pressSave();
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(hint(popup->field()), c.fieldShows);
    EXPECT_TRUE(shown(popup));
}

// The rows sit on both edges of the range: 3 is refused and 4 accepted, 12 accepted and 13
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, UsernameLengths,
    testing::Values(
        NameCase{"ThreeCharacters", "player", "abc", "Username too short. Use 4 characters or more", {}},
        NameCase{"Empty", "player", "", "Username too short. Use 4 characters or more", {}},
        NameCase{"Four", "player", "abcd", "Please enter between 4 and 12 alpha-numeric characters", {"abcd"}},
        NameCase{"Twelve", "player", "abcdefghij12", "Please enter between 4 and 12 alpha-numeric characters",
                 {"abcdefghij12"}},
        // Typing stops at 12; only a longer current name reaches the check.
        NameCase{"ThirteenTyped", "player", "abcdefghij123", "Please enter between 4 and 12 alpha-numeric characters",
                 {"abcdefghij12"}},
        NameCase{"ThirteenPrefilled", "abcdefghij123", nullptr, "Username too long. Use 12 characters or less", {}}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

struct NameCodeCase {
    const char* name;
    int code;
    const char* fieldShows;
    std::vector<std::string> warnings;
};

class UsernameCodes : public AccountTest, public testing::WithParamInterface<NameCodeCase> {};

// Calls setError directly, so the mapping from code to text is tested without a request.
TEST_P(UsernameCodes, BackEndCodesMarkTheFieldOrWarn) {
    const auto& c = GetParam();
    auto popup = std::make_shared<EditTextPopup>([](const std::string&) {}, "player", "Change your username", 0);
    popups->showPopupInstance(popup);
    run(1);
    popup->setError(c.code);
    EXPECT_EQ(hint(popup->field()), c.fieldShows);
    EXPECT_EQ(alerts(), c.warnings);
    EXPECT_TRUE(shown(popup));
}

// The username field's resting hint; rows that only warn expect it unchanged.
constexpr const char* NAME_HINT = "Please enter between 4 and 12 alpha-numeric characters";
// Codes 1 to 4 mark the field, while 74 opens its own warning. Code 5 marks a too short password
// in the other popup but has no meaning here, so it ends in the general warning.
INSTANTIATE_TEST_SUITE_P(
    Table, UsernameCodes,
    testing::Values(NameCodeCase{"TooShort", 1, "Username too short. Use 4 characters or more", {}},
                    NameCodeCase{"TooLong", 2, "Username too long. Use 12 characters or less", {}},
                    NameCodeCase{"Unsupported", 3, "Invalid username. Please use only Latin letters and digits", {}},
                    NameCodeCase{"Taken", 4, "Username is already taken", {}},
                    NameCodeCase{"NotEnoughGold", 74, NAME_HINT, {"Not enough gold"}},
                    NameCodeCase{"PasswordCodeIsUnknownHere", 5, NAME_HINT, {"Something went wrong"}},
                    NameCodeCase{"MinusOne", -1, NAME_HINT, {"Something went wrong"}}),
    [](const testing::TestParamInfo<NameCodeCase>& info) { return std::string(info.param.name); });

// Zero shows the free note, a positive price shows the gold amount, and a negative one shows
// neither. The popups are never opened, so this visibility is settled on construction.
TEST_F(AccountTest, ThePriceOrTheFreeNoteFollowsThePrice) {
    struct Case {
        int price;
        bool gold, note;
    };
    for (const auto& c : {Case{0, false, true}, Case{150, true, false}, Case{-5, false, false}}) {
        auto popup = std::make_shared<EditTextPopup>([](const std::string&) {}, "player", "t", c.price);
        EXPECT_EQ(popup->price()->visible(), c.gold) << c.price;
        EXPECT_EQ(popup->freeNote()->visible(), c.note) << c.price;
        if (c.gold) {
            EXPECT_EQ(popup->price()->text()->text(), "150");
        }
        if (c.note) {
            EXPECT_EQ(popup->freeNote()->text(), "First change is free");
        }
    }
}

// Starts from a known user, player1 with 500 gold, so that changes made by an answer stand out.
class UsernameChangeTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        App::_I_().user->updateFromVO(nlohmann::json{{"u", "player1"}, {"g", 500}});
    }
    // Opens through UsernameChange, which supplies the save handling itself; the callback records
    // each next price it reports in prices.
    std::shared_ptr<EditTextPopup> open(int price) {
        auto p = UsernameChange::open("player1", price, [this](int next) { prices.push_back(next); });
        run(1);
        return p;
    }
    std::vector<int> prices;
};

// The field still holds "player1", the current name, so saving has nothing to ask the server and
// just closes the popup.
TEST_F(UsernameChangeTest, TheUnchangedNameClosesWithoutARequest) {
    auto popup = open(0);
    popup->pressSave();
    run(1);
    EXPECT_TRUE(transport->requests.empty());
    EXPECT_FALSE(shown(popup));
}

// While the request runs, the popup is locked behind a loading indicator. The answer then supplies
// the new name, the gold (400) and the next price (100), and the popup closes.
TEST_F(UsernameChangeTest, ARenameForGoldTakesTheAnswersGoldAndNextPrice) {
    auto popup = open(100);
    type(popup->field(), "newname");
    popup->pressSave();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(path(0), "/changeUsername");
    EXPECT_EQ(transport->requests[0].field("u"), "newname");
    EXPECT_TRUE(popup->inRequest());
    EXPECT_NE(popups->loading(), nullptr);
    // The back key waits for the answer; the close button would not.
    back();
    run(1);
    EXPECT_TRUE(shown(popup));
    answer(R"({"ud":{"u":"newname","g":400},"ucp":100})");
    EXPECT_EQ(App::_I_().user->userData()->gold, 400u);
    EXPECT_EQ(App::_I_().user->userData()->username, "newname");
    EXPECT_EQ(prices, std::vector<int>{100});
    // The loading indicator goes as soon as the answer is handled, before any frame runs; the
    // popup itself takes the frames that follow.
    EXPECT_EQ(popups->loading(), nullptr);
    run(1);
    EXPECT_FALSE(shown(popup));
}

// A refusal unlocks the popup and removes the loading indicator but changes no user data: gold
// stays at 500 and no next price is reported.
TEST_F(UsernameChangeTest, NotEnoughGoldWarnsAndKeepsThePopupOpen) {
    auto popup = open(100);
    type(popup->field(), "newname");
    popup->pressSave();
    answerCode(74);
    EXPECT_FALSE(popup->inRequest());
    EXPECT_EQ(popups->loading(), nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Not enough gold"});
    EXPECT_TRUE(shown(popup));
    EXPECT_EQ(App::_I_().user->userData()->gold, 500u);
    EXPECT_TRUE(prices.empty());
}

} // namespace
