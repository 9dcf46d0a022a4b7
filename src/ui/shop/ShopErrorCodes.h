#pragma once
#include <cstdint>
#include <string>

class ServerError;

// The back end's failure codes of every purchase, recharge and equip, and the
// text each shows. Most codes name a fault the player cannot cause from an
// honest client and read as the general failure text.
class ShopErrorCodes {
public:
    static constexpr std::int32_t NOT_EXISTING_CUE = 13;
    static constexpr std::int32_t ALREADY_OWNS_CUE = 14;
    static constexpr std::int32_t NOT_ENOUGH_GOLD = 15;
    static constexpr std::int32_t NOT_EXISTING_ENERGY_PACK = 16;
    static constexpr std::int32_t NOT_EXISTING_CHAT_PACK = 17;
    static constexpr std::int32_t ALREADY_OWNS_CHAT_PACK = 18;
    static constexpr std::int32_t UNLIMITED_ENERGY_TRIAL = 19;
    static constexpr std::int32_t CHARGE_IS_NOT_ZERO = 20;
    static constexpr std::int32_t NOT_ENOUGH_ENERGY = 21;
    static constexpr std::int32_t NOT_OWNS_CUE = 22;
    static constexpr std::int32_t CHARGE_IS_ZERO = 23;
    static constexpr std::int32_t NOT_EXISTING_AVATAR = 25;
    static constexpr std::int32_t ALREADY_OWNS_AVATAR = 26;
    static constexpr std::int32_t NOT_OWNS_AVATAR = 27;
    static constexpr std::int32_t SOMETHING_WENT_WRONG = -1;

    // The text of a code in the current language; unknown codes read as the
    // general failure text.
    static std::string errorMsg(std::int32_t code);
    // A notification under "Warning!" with the text of the first code (no
    // code reads as SOMETHING_WENT_WRONG); its OK removes it.
    static void showError(const ServerError& error);
};
