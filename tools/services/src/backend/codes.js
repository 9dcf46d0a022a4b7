'use strict';
// The back end's error codes, as the client's tables name them.
const codes = {
  NOT_LOGGED_IN: 0,
  BANNED: -2,
  SOMETHING_WENT_WRONG: -1,
  // accounts
  USERNAME_TOO_SHORT: 1,
  USERNAME_TOO_LONG: 2,
  USERNAME_UNSUPPORTED_CHARS: 3,
  USERNAME_ALREADY_TAKEN: 4,
  PASSWORD_TOO_SHORT: 5,
  PASSWORD_TOO_LONG: 6,
  PASSWORD_UNSUPPORTED_CHARS: 7,
  USERNAME_REQUIRED: 8,
  PASSWORD_REQUIRED: 9,
  USERNAME_DONT_EXIST: 10,
  PASSWORD_WRONG: 11,
  OLD_PASSWORD_WRONG: 31,
  SHORT_FIRSTNAME: 47,
  SHORT_LASTNAME: 48,
  SHORT_EMAIL: 49,
  INVALID_EMAIL: 50,
  TAKEN_EMAIL: 51,
  INVALID_PHONENUMBER: 52,
  NOT_ENOUGH_GOLD_USERNAME: 74,
  MISSING_DEVICE_ID: 78,
  DUPLICATE_DEVICE_ID: 79,
  LOGIN_UNSUCCESSFUL: 99,
  // shop
  NOT_EXISTING_CUE: 13,
  ALREADY_OWNS_CUE: 14,
  NOT_ENOUGH_GOLD: 15,
  NOT_EXISTING_ENERGY_PACK: 16,
  NOT_EXISTING_CHAT_PACK: 17,
  ALREADY_OWNS_CHAT_PACK: 18,
  UNLIMITED_ENERGY_TRIAL: 19,
  CHARGE_IS_NOT_ZERO: 20,
  NOT_ENOUGH_ENERGY: 21,
  NOT_OWNS_CUE: 22,
  CHARGE_IS_ZERO: 23,
  NOT_EXISTING_USER_ID: 24,
  NOT_EXISTING_AVATAR: 25,
  ALREADY_OWNS_AVATAR: 26,
  NOT_OWNS_AVATAR: 27,
  // friends
  NO_FREE_FR_SLOTS: 59,
  DECLINED_THREE_TIMES: 60,
  DOES_NOT_HAVE_REQUEST: 64,
  // discount codes
  INVALID_CODE: 68,
  CODE_EXPIRED: 69,
  CODE_BEEN_USED: 71,
  // gold bought with money
  PURCHASE_ALREADY_CREDITED: 72,
};

// A refusal answered as the envelope's `err` list.
class ApiError extends Error {
  constructor(entries) {
    const list = (Array.isArray(entries) ? entries : [entries]).map((e) => (typeof e === 'number' ? { id: e } : e));
    super(`api error ${list.map((e) => e.id).join(',')}`);
    this.entries = list;
  }
}

function fail(...entries) {
  throw new ApiError(entries.flat());
}

module.exports = { codes, ApiError, fail };
