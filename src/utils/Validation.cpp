/*
 * Checks the fields of the account forms and gathers the problems as error codes in the order the
 * checks run. Length limits go through checkLength, which counts with length16, and that walks the
 * UTF-8 text with nextCodePoint. The email check cuts the address at its last at sign and tries
 * two accepted forms for each half. No state is kept between calls.
 */
#include "utils/Validation.h"

#include <cctype>

#include "global/SignupErrorCodes.h"

namespace {

using Codes = std::vector<std::int32_t>;

// Adds at most one code. Both bounds are accepted lengths: with 4 and 12, a text of 3 is too
// short, 4 and 12 pass, and 13 is too long.
void checkLength(Codes& out, const std::string& text, std::size_t min, std::size_t max, int tooShort, int tooLong) {
    const std::size_t n = Validation::length16(text);
    if (n < min) {
        out.push_back(tooShort);
    } else if (n > max) {
        out.push_back(tooLong);
    }
}

// The code point of the UTF-8 sequence at `i`, moving `i` past it; a byte that
// does not start a valid sequence stands for itself.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    char32_t cp = c;
    // The lead byte gives the length of the sequence, and its low bits become the top of the code
    // point: 0xE2 means three bytes and leaves 0x02.
    if (c >= 0xF0 && c < 0xF8) {
        len = 4;
        cp = c & 0x07;
    } else if (c >= 0xE0 && c < 0xF0) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xC0 && c < 0xE0) {
        len = 2;
        cp = c & 0x1F;
    }
    // ASCII and stray continuation bytes still have length 1 and so go out through the single-byte
    // return. A sequence cut off by the end of the string is refused here, before the loop could
    // read past it.
    bool valid = len > 1 && i + len <= s.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
        const unsigned char cont = static_cast<unsigned char>(s[i + k]);
        valid = (cont & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        cp = cp << 6 | (cont & 0x3F);
    }
    if (!valid) {
        // Moving on by a single byte lets whatever follows a broken lead byte be read afresh, and
        // keeps the callers' loops advancing.
        ++i;
        return c;
    }
    i += len;
    return cp;
}

// White space as Unicode defines it, so a no-break or ideographic space from a
// phone keyboard is refused like a blank.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Works by exclusion, so letters beyond ASCII pass. The dot is refused here because isDotAtoms
// treats it as the separator before asking.
bool isAtomChar(char32_t c) {
    if (isWhiteSpace(c)) return false;
    switch (c) {
    case '<': case '>': case '(': case ')': case '[': case ']': case '\\': case '.': case ',': case ';': case ':':
    case '@': case '"':
        return false;
    default:
        return true;
    }
}

bool isDotAtoms(const std::string& s) {
    if (s.empty()) return false;
    // True while the current atom holds at least one character. This refuses a leading dot, a
    // doubled one ("a..b" fails at the second dot) and a trailing one ("a." fails at the final
    // return).
    bool atomStarted = false;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = nextCodePoint(s, i);
        if (c == '.') {
            if (!atomStarted) return false;
            atomStarted = false;
        } else if (isAtomChar(c)) {
            atomStarted = true;
        } else {
            return false;
        }
    }
    return atomStarted;
}

bool isQuoted(const std::string& s) {
    // Three bytes are the minimum, so a pair of quotes with nothing between them is refused.
    if (s.size() < 3 || s.front() != '"' || s.back() != '"') return false;
    const std::string inner = s.substr(1, s.size() - 2);
    for (std::size_t i = 0; i < inner.size();) {
        if (isLineBreak(nextCodePoint(inner, i))) return false;
    }
    return true;
}

bool isAddressLiteral(const std::string& s) {
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
    // Counts the groups already closed by a dot, while `digits` is the length of the group still
    // open.
    int groups = 0;
    int digits = 0;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digits > 3) return false;
        } else if (c == '.') {
            if (digits == 0) return false;
            ++groups;
            digits = 0;
        } else {
            return false;
        }
    }
    // No dot follows the last group, so four groups leave the count at three, and `digits` shows
    // that the last one is not empty.
    return digits > 0 && groups == 3;
}

bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isHostName(const std::string& s) {
    const std::size_t lastDot = s.rfind('.');
    if (lastDot == std::string::npos) return false;
    // The part after the last dot follows a stricter rule than the labels before it: two or more
    // ASCII letters, with no digits or hyphens.
    const std::string last = s.substr(lastDot + 1);
    if (last.size() < 2) return false;
    for (unsigned char c : last) {
        if (!isAsciiLetter(c)) return false;
    }
    std::size_t labelLength = 0;
    // Runs up to and including the last dot, so that this dot also checks that the label before it
    // is not empty.
    for (std::size_t i = 0; i <= lastDot; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '.') {
            if (labelLength == 0) return false;
            labelLength = 0;
        } else if (isAsciiLetter(c) || std::isdigit(c) || c == '-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// The bytes F0 9F 98 80 form one code point above 0xFFFF and count as 2, while the three bytes E2
// 82 AC count as 1.
std::size_t Validation::length16(const std::string& text) {
    std::size_t n = 0;
    // Code points beyond the basic plane are surrogate pairs in 16-bit characters.
    for (std::size_t i = 0; i < text.size();) n += nextCodePoint(text, i) > 0xFFFF ? 2 : 1;
    return n;
}

std::vector<std::int32_t> Validation::getErrors_Registration(const std::string& username, const std::string& password,
                                                             const std::string& passwordConfirm) {
    Codes out;
    checkLength(out, username, 4, 12, SignupErrorCodes::USERNAME_TOO_SHORT, SignupErrorCodes::USERNAME_TOO_LONG);
    checkLength(out, password, 4, 20, SignupErrorCodes::PASSWORD_TOO_SHORT, SignupErrorCodes::PASSWORD_TOO_LONG);
    // Compared byte for byte and independently of the length check, so one call can report both a
    // short password and a mismatch.
    if (password != passwordConfirm) out.push_back(SignupErrorCodes::PASSWORDS_DONT_MATCH);
    return out;
}

std::vector<std::int32_t> Validation::getErrors_Login(const std::string& username, const std::string& password) {
    Codes out;
    // Logins accept longer names than registration does.
    checkLength(out, username, 4, 20, SignupErrorCodes::USERNAME_TOO_SHORT, SignupErrorCodes::USERNAME_TOO_LONG);
    checkLength(out, password, 4, 20, SignupErrorCodes::PASSWORD_TOO_SHORT, SignupErrorCodes::PASSWORD_TOO_LONG);
    return out;
}

std::vector<std::int32_t> Validation::getErrors_Password(const std::string& password, const std::string& passwordConfirm,
                                                         const std::optional<std::string>& passwordOld) {
    Codes out;
    // An absent old password skips the check, whereas one that is present but empty is reported as
    // too short.
    if (passwordOld) {
        checkLength(out, *passwordOld, 4, 20, SignupErrorCodes::OLD_PASSWORD_TOO_SHORT,
                    SignupErrorCodes::OLD_PASSWORD_TOO_LONG);
    }
    checkLength(out, password, 4, 20, SignupErrorCodes::PASSWORD_TOO_SHORT, SignupErrorCodes::PASSWORD_TOO_LONG);
    if (password != passwordConfirm) out.push_back(SignupErrorCodes::PASSWORDS_DONT_MATCH);
    return out;
}

std::vector<std::int32_t> Validation::getErrors_PersonalInfo(const std::string& email, const std::string& firstName,
                                                             const std::string& lastName, const std::string&) {
    Codes out;
    if (!isEmailValid(email)) out.push_back(SignupErrorCodes::INVALID_EMAIL);
    if (firstName.empty()) out.push_back(SignupErrorCodes::SHORT_FIRSTNAME);
    if (lastName.empty()) out.push_back(SignupErrorCodes::SHORT_LASTNAME);
    return out;
}

bool Validation::isEmailValid(const std::string& email) {
    // The domain holds no at sign, so the last one ends the local part (a quoted local part may hold one).
    const std::size_t at = email.rfind('@');
    if (at == std::string::npos) return false;
    const std::string local = email.substr(0, at);
    const std::string domain = email.substr(at + 1);
    // An empty local part fails both forms, so an address that starts with its only at sign is
    // refused.
    if (!isDotAtoms(local) && !isQuoted(local)) return false;
    return isAddressLiteral(domain) || isHostName(domain);
}
