#pragma once
#include <cstdint>
#include <string>

class ServerError;

// The failures of a discount-code check. The three refusals of the code
// itself are shown under the panel; everything else is a popup.
class DiscountErrorCodes {
public:
    static constexpr std::int32_t INVALID_CODE = 68;
    static constexpr std::int32_t CODE_EXPIRED = 69;
    static constexpr std::int32_t CODE_BEEN_USED = 71;
    static constexpr std::int32_t SOMETHING_WENT_WRONG = -1;

    static std::string errorMsg(std::int32_t code);
    // The first code is 68, 69 or 71.
    static bool isDiscountError(const ServerError& error);
    // A notification under "Warning!" with the text of the first code (none
    // reads as SOMETHING_WENT_WRONG); its OK removes it.
    static void showError(const ServerError& error);
};
