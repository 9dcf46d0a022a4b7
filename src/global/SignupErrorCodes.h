#pragma once
#include <cstdint>
#include <string>

struct Strings;

// The account error codes shared by the form checks and the back end, and
// where each host shows them. The negative codes exist only on the device.
class SignupErrorCodes {
public:
    static constexpr int USERNAME_TOO_SHORT = 1;
    static constexpr int USERNAME_TOO_LONG = 2;
    static constexpr int USERNAME_UNSUPPORTED_CHARS = 3;
    static constexpr int USERNAME_ALREADY_TAKEN = 4;
    static constexpr int PASSWORD_TOO_SHORT = 5;
    static constexpr int PASSWORD_TOO_LONG = 6;
    static constexpr int PASSWORD_UNSUPPORTED_CHARS = 7;
    static constexpr int USERNAME_REQUIRED = 8;
    static constexpr int PASSWORD_REQUIRED = 9;
    static constexpr int USERNAME_DONT_EXIST = 10;
    static constexpr int PASSWORD_WRONG = 11;
    static constexpr int OLD_PASSWORD_WRONG = 31;
    static constexpr int OLD_PASSWORD_TOO_SHORT = -12;
    static constexpr int OLD_PASSWORD_TOO_LONG = -13;
    static constexpr int SHORT_FIRSTNAME = 47;
    static constexpr int SHORT_LASTNAME = 48;
    static constexpr int SHORT_EMAIL = 49;
    static constexpr int INVALID_EMAIL = 50;
    static constexpr int TAKEN_EMAIL = 51;
    static constexpr int INVALID_PHONENUMBER = 52;
    static constexpr int NOT_ENOUGH_GOLD = 74;
    static constexpr int MISSING_DEVICE_ID = 78;
    static constexpr int DUPLICATE_DEVICE_ID = 79;
    static constexpr int LOGIN_UNSUCCESSFUL = 99;
    static constexpr int PASSWORDS_DONT_MATCH = -98;

    // The forms and popups that show these codes.
    enum class Host { SignupRegister, SignupLogin, PasswordPopup, UsernamePopup, PersonalData };
    // Where a code's text goes: under one field, or in a warning popup.
    enum class Target { Popup, Username, Password, Confirm, OldPassword, Email, FirstName, LastName, Phone };
    struct Shown {
        Target target = Target::Popup;
        std::string text;
    };
    // Where and how the host shows the code; a code the host does not list
    // (and -1) is the "something went wrong" popup.
    static Shown show(Host host, std::int32_t code, const Strings& strings);
};
