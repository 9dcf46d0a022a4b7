#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/BanDataModel.h"

// The failure value of every back-end operation: what kind of failure it was
// and, when the back end answered with an error list, its codes in order and
// the ban record each entry carries.
class ServerError {
public:
    static constexpr std::int32_t NETWORK_ERROR = -7;
    static constexpr std::int32_t IO_ERROR = -10;
    static constexpr std::int32_t SECURITY_ERROR = -20;
    static constexpr std::int32_t DATA_FORMAT_ERROR = -30;
    static constexpr std::int32_t UNKNOWN_ERROR = -40;
    static constexpr std::int32_t BAD_REQUEST_ERROR = -99;
    static constexpr std::int32_t FORCE_UPDATE = -3;
    static constexpr std::int32_t SOMETHING_WENT_WRONG = -1;
    static constexpr std::int32_t ERR_NOT_LOGGED_IN = 0;
    static constexpr std::int32_t ERR_BANNED = -2;

    // `errors` is the answer's error list (or null): each entry's "id" becomes
    // a code and the entry's ban record is kept under it (a later entry with
    // the same id replaces an earlier one). Entries that are not objects or
    // carry no readable id are skipped.
    explicit ServerError(std::int32_t id = SOMETHING_WENT_WRONG, const nlohmann::json* errors = nullptr,
                         std::string message = {});

    std::int32_t id = SOMETHING_WENT_WRONG;
    std::string message;
    std::vector<std::int32_t> errorCodes;
    std::map<std::int32_t, BanDataModel> extraData;

    bool hasErrorCode(std::int32_t code) const;
    // The first error code; SOMETHING_WENT_WRONG when the answer named none.
    std::int32_t firstCode() const { return errorCodes.empty() ? SOMETHING_WENT_WRONG : errorCodes.front(); }
    // The ban record of that code's entry, or null.
    const BanDataModel* getExtraDataByErrCode(std::int32_t code) const;
    // "ServerError #id", the message and the codes, for logs. An unreadable
    // answer's text is given by its length only, so no answer reaches a log.
    std::string toString() const;

    // The message of an unreadable answer: "Error parsing\n" and the text.
    static constexpr const char* PARSE_ERROR_PREFIX = "Error parsing\n";
};
