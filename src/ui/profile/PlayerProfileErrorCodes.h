#pragma once
#include <cstdint>
#include <string>

class ServerError;

// The message of a failed profile request (the public profile and the
// leaderboard's profile taps): every code, known or not, reads as the
// general failure text.
class PlayerProfileErrorCodes {
public:
    static constexpr std::int32_t NOT_EXISTING_USER_ID = 24;
    static constexpr std::int32_t SOMETHING_WENT_WRONG = -1;

    static std::string errorMsg(std::int32_t code);
    // A notification under the title "Warning!" with the text of the first
    // code (a failure without codes reads as SOMETHING_WENT_WRONG); its OK
    // removes it.
    static void showError(const ServerError& error);
};
