#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Checks of the account forms before anything is sent. Each answers the
// problems found as SignupErrorCodes, in a fixed order; an empty list means
// the form is valid. Lengths count 16-bit characters of the UTF-8 texts.
class Validation {
public:
    static std::vector<std::int32_t> getErrors_Registration(const std::string& username, const std::string& password,
                                                            const std::string& passwordConfirm);
    static std::vector<std::int32_t> getErrors_Login(const std::string& username, const std::string& password);
    // `passwordOld` is none when the player has no password yet (a guest).
    static std::vector<std::int32_t> getErrors_Password(const std::string& password, const std::string& passwordConfirm,
                                                        const std::optional<std::string>& passwordOld);
    static std::vector<std::int32_t> getErrors_PersonalInfo(const std::string& email, const std::string& firstName,
                                                            const std::string& lastName,
                                                            const std::string& phoneNumber);
    static bool isEmailValid(const std::string& email);

    // The length in 16-bit characters (a byte that is not valid UTF-8 counts as one).
    static std::size_t length16(const std::string& text);
};
