/*
 * Pins down the codes and limits that the static Validation helpers give for sign-up, login,
 * password change, personal details and email addresses. Whole vectors are compared, so the order
 * of the codes counts as much as their presence: registration gives user name codes first, then
 * password codes, then -98 for a mismatch. The tests share no state, and a failed EXPECT_EQ lets
 * the rest of its test go on.
 */
#include <gtest/gtest.h>

#include "global/SignupErrorCodes.h"
#include "utils/Validation.h"

using Codes = std::vector<std::int32_t>;

TEST(Validation, Registration) {
    struct Row {
        const char *user, *pass, *confirm;
        Codes codes;
    };
    // The rows bracket the limits: a user name of 3 letters gives 1, 4 and 12 pass, 15 give 2; a
    // password of 3 gives 5, 4 pass, 21 give 6. The last row shows that the confirmation must
    // match in case too.
    const Row rows[] = {
        {"abcd", "pass", "pass", {}},
        {"abc", "password", "different", {1, -98}},
        {"abcdefghijklmno", "pass", "pass", {2}},
        {"abcdefghijkl", "abc", "abc", {5}},
        {"abcd", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", {6}},
        {"", "", "x", {1, 5, -98}},
        {"abcd", "Pass", "pass", {-98}},
    };
    for (const auto& r : rows) EXPECT_EQ(Validation::getErrors_Registration(r.user, r.pass, r.confirm), r.codes) << r.user;
}

TEST(Validation, LoginAcceptsLongerNames) {
    // Registration refuses these 15 letters with 2; login takes them and refuses 21.
    EXPECT_EQ(Validation::getErrors_Login("abcdefghijklmno", "pass"), Codes{});
    EXPECT_EQ(Validation::getErrors_Login("abcdefghijklmnopqrstu", "pass"), Codes{2});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Validation::getErrors_Login("ab", "abc"), (Codes{1, 5}));
    EXPECT_EQ(Validation::getErrors_Login("abcd", "abcdefghijklmnopqrstu"), Codes{6});
}

TEST(Validation, PasswordChange) {
    EXPECT_EQ(Validation::getErrors_Password("newpass", "newpass", std::nullopt), Codes{});
    EXPECT_EQ(Validation::getErrors_Password("new", "newx", std::nullopt), (Codes{5, -98}));
    EXPECT_EQ(Validation::getErrors_Password("newpass", "newpass", std::string("old")), Codes{-12});
    EXPECT_EQ(Validation::getErrors_Password("newpass", "newpass", std::string(21, 'o')), Codes{-13});
    // An empty old password counts as given and too short, unlike std::nullopt, and its code comes
    // ahead of the new password's. The two empty new passwords are equal, so there is no -98.
    EXPECT_EQ(Validation::getErrors_Password("", "", std::string("")), (Codes{-12, 5}));
}

TEST(Validation, PersonalInfo) {
    EXPECT_EQ(Validation::getErrors_PersonalInfo("", "", "", ""), (Codes{SignupErrorCodes::INVALID_EMAIL,
                                                                        SignupErrorCodes::SHORT_FIRSTNAME,
                                                                        SignupErrorCodes::SHORT_LASTNAME}));
    EXPECT_EQ(Validation::getErrors_PersonalInfo("a@b.io", "Sam", "Hale", "not checked"), Codes{});
}

TEST(Validation, LengthsCountSixteenBitCharacters) {
    // Four Farsi letters are eight bytes but four characters; an emoji outside the BMP counts two.
    EXPECT_EQ(Validation::length16("\u0633\u0627\u0645\u06cc"), 4u);
    EXPECT_EQ(Validation::length16("\U0001F3B1"), 2u);
    EXPECT_EQ(Validation::getErrors_Registration("\u0633\u0627\u0645\u06cc", "pass", "pass"), Codes{});
    // Two letters and the emoji count 2 + 2 = 4, just enough where "abc" fails.
    EXPECT_EQ(Validation::getErrors_Registration("ab\U0001F3B1", "pass", "pass"), Codes{});
}

TEST(Validation, EmailAddresses) {
    // The bracketed rows test shape and not value: three groups are too few and a group of four
    // digits fails, but 999 passes.
    const std::pair<const char*, bool> rows[] = {
        {"player@example.com", true},
        {"PLAYER@EXAMPLE.COM", true},
        {"first.last@mail.example.co", true},
        {"a+tag@x-y.io", true},
        {"\"quoted name\"@example.com", true},
        {"x@[192.168.0.1]", true},
        {"x@[999.1.1.1]", true},
        {"a..b@example.com", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"a@localhost", false},
        {"a@example.c", false},
        {"a@example.c0m", false},
        {"a@exa_mple.com", false},
        {"a@.example.com", false},
        {"a b@example.com", false},
        {"a@b@example.com", false},
        {"x@[1.1.1]", false},
        {"x@[1.1.1.1234]", false},
        {"@example.com", false},
        {"a@", false},
        {"", false},
        {" a@example.com", false},
        // Other white space than a blank, as phone keyboards type it, and line breaks inside quotes.
        {"a\tb@example.com", false},
        {"a\u00a0b@example.com", false},
        {"a\u3000b@example.com", false},
        {"a\u2028b@example.com", false},
        {"\"a\u2028b\"@example.com", false},
        {"\"a\nb\"@example.com", false},
        {"\u0639\u0644\u06cc@example.com", true},
    };
    for (const auto& [email, valid] : rows) EXPECT_EQ(Validation::isEmailValid(email), valid) << email;
}
