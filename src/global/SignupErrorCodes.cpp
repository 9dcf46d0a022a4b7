/*
 * Turns an account error code into a text and the place where the given form shows it. Each case
 * names the hosts that have a suitable field or popup; a host that is not named leaves the switch
 * through break and ends at the general popup on the last line. Thus TAKEN_EMAIL marks the e-mail
 * field on the personal data form, but gives the unknown error popup on the login form. The texts
 * come from the string table passed in, so they follow the caller's language.
 */
#include "global/SignupErrorCodes.h"

#include "lang/Strings.h"

SignupErrorCodes::Shown SignupErrorCodes::show(Host host, std::int32_t code, const Strings& s) {
    using T = Target;
    // Covers both the register and the login form; a case that treats them differently must test
    // host itself.
    const bool signup = host == Host::SignupRegister || host == Host::SignupLogin;
    const bool passwordPopup = host == Host::PasswordPopup;
    const bool usernamePopup = host == Host::UsernamePopup;
    const bool personal = host == Host::PersonalData;
    switch (code) {
    case USERNAME_TOO_SHORT:
        if (signup || usernamePopup) return {T::Username, s.usernameTooShortError};
        break;
    case USERNAME_TOO_LONG:
        // Must come before the signup test, which is also true for login and would return the
        // register text with its limit of 12 instead of 20.
        if (host == Host::SignupLogin) return {T::Username, s.usernameTooLongLoginError};
        if (signup || usernamePopup) return {T::Username, s.usernameTooLongRegisterError};
        break;
    case USERNAME_UNSUPPORTED_CHARS:
        if (signup || usernamePopup) return {T::Username, s.usernameUnsupportedCharsError};
        break;
    case USERNAME_ALREADY_TAKEN:
        if (signup || usernamePopup) return {T::Username, s.usernameAlreadyTakenError};
        break;
    case PASSWORD_TOO_SHORT:
        // In the password popup, Password is the new password; errors in the old one have their
        // own codes and go to OldPassword.
        if (signup || passwordPopup) return {T::Password, s.passTooShortError};
        break;
    case PASSWORD_TOO_LONG:
        if (signup || passwordPopup) return {T::Password, s.passTooLongError};
        break;
    case PASSWORD_UNSUPPORTED_CHARS:
        if (signup || passwordPopup) return {T::Password, s.passUnsupportedCharsError};
        break;
    case USERNAME_REQUIRED:
        if (signup) return {T::Username, s.usernameIsRequired};
        break;
    case PASSWORD_REQUIRED:
        if (signup || passwordPopup) return {T::Password, s.passwordIsRequired};
        break;
    case USERNAME_DONT_EXIST:
        if (signup) return {T::Username, s.usernameDontExist};
        break;
    case PASSWORD_WRONG:
        if (signup) return {T::Password, s.wrongPassword};
        break;
    case OLD_PASSWORD_WRONG:
        // Shares its text with PASSWORD_WRONG, so only the target tells the two apart.
        if (passwordPopup) return {T::OldPassword, s.wrongPassword};
        break;
    case OLD_PASSWORD_TOO_SHORT:
        if (passwordPopup) return {T::OldPassword, s.passTooShortError};
        break;
    case OLD_PASSWORD_TOO_LONG:
        if (passwordPopup) return {T::OldPassword, s.passTooLongError};
        break;
    case SHORT_FIRSTNAME:
        if (personal) return {T::FirstName, s.firstnameTooShortError};
        break;
    case SHORT_LASTNAME:
        if (personal) return {T::LastName, s.lastnameTooShortError};
        break;
    // Both codes show the same text, so an e-mail address that is too short reads as an invalid
    // one.
    case SHORT_EMAIL:
    case INVALID_EMAIL:
        if (personal) return {T::Email, s.emailUnsupportedCharsError};
        break;
    case TAKEN_EMAIL:
        if (personal) return {T::Email, s.takenEmailError};
        break;
    case INVALID_PHONENUMBER:
        if (personal) return {T::Phone, s.phoneNumberUnsupportedCharsError};
        break;
    case NOT_ENOUGH_GOLD:
        if (usernamePopup) return {T::Popup, s.requiredGoldError};
        break;
    case DUPLICATE_DEVICE_ID:
        if (signup) return {T::Popup, s.duplicateDeviceId};
        break;
    case LOGIN_UNSUCCESSFUL:
        // The text speaks of username and password together, but it is placed under the username
        // field.
        if (signup) return {T::Username, s.loginUnsuccessful};
        break;
    case PASSWORDS_DONT_MATCH:
        if (signup || passwordPopup) return {T::Confirm, s.passdontMatchError};
        break;
    default:
        break;
    }
    // MISSING_DEVICE_ID, -1 and every code the host does not list.
    return {T::Popup, s.errorUnknown};
}
