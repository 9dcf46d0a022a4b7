#pragma once

// The account error codes shared by the form checks and the back end. The
// negative codes exist only on the device.
class SignupErrorCodes {
public:
    static constexpr int USERNAME_TOO_SHORT = 1;
    static constexpr int USERNAME_TOO_LONG = 2;
    static constexpr int PASSWORD_TOO_SHORT = 5;
    static constexpr int PASSWORD_TOO_LONG = 6;
    static constexpr int OLD_PASSWORD_TOO_SHORT = -12;
    static constexpr int OLD_PASSWORD_TOO_LONG = -13;
    static constexpr int SHORT_FIRSTNAME = 47;
    static constexpr int SHORT_LASTNAME = 48;
    static constexpr int INVALID_EMAIL = 50;
    static constexpr int INVALID_PHONENUMBER = 52;
    static constexpr int PASSWORDS_DONT_MATCH = -98;
};
