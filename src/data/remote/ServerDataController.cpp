/*
 * Turns each back-end operation into a path and a short list of form fields, and hands both to
 * loadData. That step refuses requests that need a login when there is no token, otherwise gets a
 * fresh loader from the factory and starts it. Answers go straight to the caller's onResult, while
 * failures pass through filterFailure, which may replace the caller's onFail with an app-wide
 * reaction. The token is shared state read at the start of each request, so setToken has to come
 * before operations that need a login. The Telegram link is built apart from this path.
 */
#include "data/remote/ServerDataController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "App.h"
#include "Log.h"
#include "data/remote/BackendAddress.h"
#include "data/remote/HttpClientTransport.h"
#include "global/DeviceID.h"
#include "platform/runtime/Links.h"

namespace {

// An empty base becomes "/", and "x" and "x/" both become "x/", so "api" and "jointelegram/" can
// be appended directly.
std::string withSlash(std::string base) {
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

} // namespace

ServerDataController::ServerDataController()
    : ServerDataController(BackendAddress::base(), std::make_shared<HttpClientTransport>()) {}

// The initialisers build on each other: urlApi_ reads base_, and factory_ reads urlApi_. Members
// are initialised in the order the class declares them, so that declaration order must be kept.
ServerDataController::ServerDataController(std::string baseUrl, std::shared_ptr<IHttpTransport> transport,
                                           Reactions reactions)
    : base_(withSlash(std::move(baseUrl))),
      urlApi_(base_ + "api"),
      factory_(std::make_shared<DataLoaderFactory>(urlApi_, std::move(transport))),
      reactions_(std::move(reactions)) {}

// Nothing is sent from here. The new value counts for requests started afterwards, as loadData
// reads token_ at each start.
void ServerDataController::setToken(std::optional<std::string> token) { token_ = std::move(token); }

std::string ServerDataController::number(double value) {
    // NaN and the infinities have no form the back end could read as a number, so they go out as
    // "0".
    if (!std::isfinite(value)) return "0";
    // The limit is 2^53, below which a double holds each whole number exactly and the cast to long
    // long cannot overflow. So 12.0 gives "12", while 1e16 falls through to the loop and gives
    // "1e+16".
    if (std::trunc(value) == value && std::fabs(value) < 9.007199254740992e15) {
        return std::to_string(static_cast<long long>(value));
    }
    // Shortest text that reads back as the same double.
    char buf[32];
    // For 1.5, one digit gives "2", which reads back as a different value, and two digits give
    // "1.5", which ends the loop. Seventeen digits are enough for any double, so the last pass
    // matches at the latest.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

ServerDataController::Fields ServerDataController::accountFields() const {
    // The search is case-sensitive, and any text without "iOS", including the default "Linux",
    // gives "0".
    const bool ios = deviceMaker_.find("iOS") != std::string::npos;
    // Without a device identifier the form carries an empty one.
    return {{"d", ios ? "1" : "0"}, {"i", DeviceID::getDeviceID().value_or("")}};
}

// The first matching case wins and returns, so one failure causes at most one reaction, and onFail
// runs only when none of the three applies. A handler set in reactions_ takes the place of the App
// call rather than adding to it.
void ServerDataController::filterFailure(const ServerError& error, const OnFail& onFail) {
    if (error.id == ServerError::FORCE_UPDATE) {
        if (reactions_.forceUpdate) reactions_.forceUpdate();
        else App::_I_().forceUpdate();
        return;
    }
    if (error.hasErrorCode(ServerError::ERR_NOT_LOGGED_IN)) {
        if (reactions_.signOut) reactions_.signOut();
        else App::_I_().redirectSignupScr();
        return;
    }
    if (error.hasErrorCode(ServerError::ERR_BANNED)) {
        // The ban details may be missing from the error; the ban is then still reported, with 0
        // seconds and an empty text.
        const BanDataModel* ban = error.getExtraDataByErrCode(ServerError::ERR_BANNED);
        const double seconds = ban ? ban->timeStamp : 0;
        const std::string text = ban && ban->description ? *ban->description : std::string();
        if (reactions_.ban) reactions_.ban(seconds, text);
        else App::_I_().ban(seconds, text);
        return;
    }
    if (onFail) onFail(error);
}

void ServerDataController::loadData(const std::string& path, Fields fields, OnData onResult, OnFail onFail,
                                    bool tokenless) {
    // An empty token counts as none, the same rule by which DataLoaderRequest leaves out the
    // field.
    const bool hasToken = token_ && !token_->empty();
    // Nothing is sent in this case. The caller's onFail does run here, before the sign-out,
    // whereas a "not logged in" answer from the server goes through filterFailure and skips
    // onFail.
    if (!hasToken && !tokenless) {
        Log::ii("Back end $$: no login token; signing out", path);
        if (onFail) onFail(ServerError(ServerError::ERR_NOT_LOGGED_IN));
        if (reactions_.signOut) reactions_.signOut();
        else App::_I_().redirectSignupScr();
        return;
    }
    // The controller outlives every request (it lives as long as the
    // process); a weak reference keeps a late answer harmless in tests that
    // drop it earlier.
    std::weak_ptr<DataLoaderFactory> alive = factory_;
    // The token is passed for tokenless operations too: `tokenless` only means that the request
    // may start without one.
    auto loader = factory_->getDataLoader(token_);
    loader->load(path, fields, std::move(onResult),
                 [this, alive, onFail = std::move(onFail)](const ServerError& error) {
                     // factory_ is owned by the controller, so its expiry shows that `this` is
                     // gone and must not be touched. Only the failure path needs the check,
                     // because onResult does not use the controller.
                     if (alive.expired()) return;
                     filterFailure(error, onFail);
                 });
}

void ServerDataController::getConfig(const std::string& languageCode, double configVersion, OnData onResult,
                                     OnFail onFail) {
    Log::d("api: getConfig");
    // Allowed without a token, so the configuration can be fetched before any login. The version
    // goes through number(), so 3.0 is sent as "3".
    loadData("/getConfig", {{"v", number(configVersion)}, {"l", languageCode}}, std::move(onResult), std::move(onFail),
             true);
}

void ServerDataController::userRegister(const std::string& username, const std::string& scrambledPassword,
                                        OnData onResult, OnFail onFail) {
    Log::d("api: userRegister");
    Fields f{{"u", username}, {"p", scrambledPassword}};
    // The device fields follow the credentials, giving the order u, p, d, i. The password is sent
    // as received; no scrambling happens here.
    for (auto& kv : accountFields()) f.push_back(kv);
    loadData("/registerUser", std::move(f), std::move(onResult), std::move(onFail), true);
}

void ServerDataController::userGuest(OnData onResult, OnFail onFail) {
    Log::d("api: userGuest");
    // A guest has no credentials, so the two device fields are the whole form.
    loadData("/registerGuest", accountFields(), std::move(onResult), std::move(onFail), true);
}

void ServerDataController::userPersonalData(const std::string& email, const std::string& firstName,
                                            const std::string& lastName, const std::string& phone, OnData onResult,
                                            OnFail onFail) {
    Log::d("api: userPersonalData");
    Fields f{{"eml", email}, {"fn", firstName}, {"ln", lastName}};
    // Only the phone is optional: when empty, `ph` is left out, while the other three fields are
    // sent even if empty.
    if (!phone.empty()) f.emplace_back("ph", phone);
    loadData("/setUserPersonalInfo", std::move(f), std::move(onResult), std::move(onFail), true);
}

void ServerDataController::getCues(OnData onResult, OnFail onFail) {
    Log::d("api: getCues");
    // The form is empty because the login token already tells the back end whose cues to return;
    // the other fieldless requests below that need a login work the same way.
    loadData("/getUserCues", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getAvatars(OnData onResult, OnFail onFail) {
    Log::d("api: getAvatars");
    loadData("/getUserAvatars", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getChats(OnData onResult, OnFail onFail) {
    Log::d("api: getChats");
    loadData("/getUserChats", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::userLogin(const std::string& username, const std::string& scrambledPassword,
                                     OnData onResult, OnFail onFail) {
    Log::d("api: userLogin");
    Fields f{{"u", username}, {"p", scrambledPassword}};
    for (auto& kv : accountFields()) f.push_back(kv);
    // A successful answer does not change token_. Whoever handles it must call setToken before
    // starting an operation that needs a login.
    loadData("/login", std::move(f), std::move(onResult), std::move(onFail), true);
}

void ServerDataController::userLogout(OnData onResult, OnFail onFail) {
    Log::d("api: userLogout");
    // Needs a token like other account requests, and leaves token_ in place; clearing it is a
    // separate setToken call.
    loadData("/logout", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::searchUser(const std::string& keyword, int page, OnData onResult, OnFail onFail) {
    Log::d("api: searchUser");
    loadData("/searchUser", {{"s", keyword}, {"page", std::to_string(page)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::buyFriendSlot(int slotPackId, OnData onResult, OnFail onFail,
                                         const std::string& purchaseKey) {
    Log::d("api: buyFriendSlot");
    // The pack id and the purchase key travel together: id 3 with key "ab" gives the fields id=3
    // and pk=ab. A retry has to pass the same key again.
    loadData("/buyFriendSlot", withPurchaseKey({{"id", std::to_string(slotPackId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::addFriend(std::int64_t userId, OnData onResult, OnFail onFail) {
    Log::d("api: addFriend");
    loadData("/addFriend", {{"id", std::to_string(userId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::respondFriendRequest(std::int64_t userId, int status, OnData onResult, OnFail onFail) {
    Log::d("api: respondFriendRequest");
    // Field names belong to their endpoint: `s` is the response status here but the keyword in
    // searchUser.
    loadData("/respondFriendRequest", {{"id", std::to_string(userId)}, {"s", std::to_string(status)}},
             std::move(onResult), std::move(onFail));
}

void ServerDataController::unfriend(std::int64_t userId, OnData onResult, OnFail onFail) {
    Log::d("api: unfriend");
    loadData("/unfriend", {{"id", std::to_string(userId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::cancelFriendRequest(std::int64_t userId, OnData onResult, OnFail onFail) {
    Log::d("api: cancelFriendRequest");
    loadData("/cancelFriendRequest", {{"id", std::to_string(userId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getFriendsClub(double friendsTimeStamp, OnData onResult, OnFail onFail) {
    Log::d("api: getFriendsClub");
    // number() keeps a whole time stamp free of a fraction: 1500.0 becomes "1500", where
    // std::to_string on a double would give "1500.000000".
    loadData("/getFriendsClub", {{"ft", number(friendsTimeStamp)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::equipCue(int cueId, OnData onResult, OnFail onFail) {
    Log::d("api: equipCue");
    loadData("/equipCue", {{"id", std::to_string(cueId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::equipAvatar(int avatarId, OnData onResult, OnFail onFail) {
    Log::d("api: equipAvatar");
    loadData("/equipAvatar", {{"id", std::to_string(avatarId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::setUsername(const std::string& newName, OnData onResult, OnFail onFail) {
    Log::d("api: setUsername");
    loadData("/changeUsername", {{"u", newName}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::unlockAchievement(int achId, OnData onResult, OnFail onFail) {
    Log::d("api: unlockAchievement");
    loadData("/setAchievement", {{"achId", std::to_string(achId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::unlockAchievement(int achId, std::function<void()> onResult, std::function<void()> onFail) {
    // The OnData and OnFail wrappers select the overload above, so this one does not call itself.
    // They drop the answer and the error details, and they accept empty callbacks. A forced
    // update, sign-out or ban answered by the server still ends in the central reaction, without
    // onFail.
    unlockAchievement(
        achId,
        OnData([onResult = std::move(onResult)](const nlohmann::json&) {
            if (onResult) onResult();
        }),
        OnFail([onFail = std::move(onFail)](const ServerError&) {
            if (onFail) onFail();
        }));
}

void ServerDataController::sePassword(const std::string& scrambledPassword,
                                      const std::optional<std::string>& scrambledOldPassword, OnData onResult,
                                      OnFail onFail) {
    Log::d("api: sePassword");
    Fields f;
    // No old password means that `op` is absent from the form; an old password that is present but
    // empty is still sent as an empty field.
    if (scrambledOldPassword) f.emplace_back("op", *scrambledOldPassword);
    f.emplace_back("p", scrambledPassword);
    loadData("/changePassword", std::move(f), std::move(onResult), std::move(onFail));
}

void ServerDataController::rechargeCue(int cueId, OnData onResult, OnFail onFail,
                                       const std::string& purchaseKey) {
    Log::d("api: rechargeCue");
    loadData("/rechargeCue", withPurchaseKey({{"id", std::to_string(cueId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::buyAvatar(int avatarId, OnData onResult, OnFail onFail,
                                     const std::string& purchaseKey) {
    Log::d("api: buyAvatar");
    loadData("/buyAvatar", withPurchaseKey({{"id", std::to_string(avatarId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::buyChatPack(int chatPackId, OnData onResult, OnFail onFail,
                                       const std::string& purchaseKey) {
    Log::d("api: buyChatPack");
    loadData("/buyChatPack", withPurchaseKey({{"id", std::to_string(chatPackId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::buyEnergyPack(int energyPackId, OnData onResult, OnFail onFail,
                                         const std::string& purchaseKey) {
    Log::d("api: buyEnergyPack");
    // The endpoint is "/buyEnergy", without the "Pack" of the method's name.
    loadData("/buyEnergy", withPurchaseKey({{"id", std::to_string(energyPackId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::buyCue(int cueId, OnData onResult, OnFail onFail,
                                  const std::string& purchaseKey) {
    Log::d("api: buyCue");
    loadData("/buyCue", withPurchaseKey({{"id", std::to_string(cueId)}}, purchaseKey), std::move(onResult), std::move(onFail));
}

void ServerDataController::getNews(int page, OnData onResult, OnFail onFail) {
    Log::d("api: getNews");
    loadData("/getNews", {{"page", std::to_string(page)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getTime(OnData onResult, OnFail onFail) {
    Log::d("api: getTime");
    // Tokenless, so the server's time can be asked for before login without setting off a
    // sign-out.
    loadData("/getTime", {}, std::move(onResult), std::move(onFail), true);
}

void ServerDataController::getLeaderboard(int page, OnData onResult, OnFail onFail) {
    Log::d("api: getLeaderboard");
    loadData("/getLeaderboard", {{"page", std::to_string(page)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::userGetPublicProfile(std::int64_t userId, OnData onResult, OnFail onFail) {
    Log::d("api: userGetPublicProfile");
    loadData("/getUserPublicProfile", {{"id", std::to_string(userId)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::userGetPrivateProfile(OnData onResult, OnFail onFail) {
    Log::d("api: userGetPrivateProfile");
    loadData("/getUserPrivateProfile", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getAppInit(OnData onResult, OnFail onFail) {
    Log::d("api: getAppInit");
    // Unlike getConfig this needs a login: called without a token, it fails locally and signs the
    // player out.
    loadData("/getAppInit", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getTournamentCrrData(int league, OnData onResult, OnFail onFail) {
    Log::d("api: getTournamentCrrData");
    loadData("/getTournamentCrrData", {{"tl", std::to_string(league)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getTournamentAllData(int league, OnData onResult, OnFail onFail) {
    Log::d("api: getTournamentAllData");
    loadData("/getTournamentAllData", {{"tl", std::to_string(league)}}, std::move(onResult), std::move(onFail));
}

void ServerDataController::getFreeEnergy(OnData onResult, OnFail onFail) {
    Log::d("api: getFreeEnergy");
    loadData("/getFreeEnergy", {}, std::move(onResult), std::move(onFail));
}

void ServerDataController::checkDiscount(const std::string& code, OnData onResult, OnFail onFail) {
    Log::d("api: checkDiscount");
    // This only asks about the code. Nothing is remembered for a later purchase, so buyGold has to
    // be given the code again.
    loadData("/checkDiscountCode", {{"c", code}}, std::move(onResult), std::move(onFail));
}

std::string ServerDataController::telegramUrl() const {
    // The token is one path segment: slashes, query and fragment marks are
    // escaped, and so are dots, so that a token such as ".." cannot move the
    // address to another page of the back end.
    std::string segment;
    // With no token the segment is empty and the address ends in "jointelegram/". A token "a.b"
    // gives "a%2Eb" at its end. The address starts from base_, not from the API root.
    for (char c : platform::HttpClient::encodeComponent(token_.value_or(""))) {
        if (c == '.') segment += "%2E";
        else segment += c;
    }
    return base_ + "jointelegram/" + segment;
}

void ServerDataController::joinTelegram() {
    Log::d("api: joinTelegram");
    const std::string url = telegramUrl();
    // A handler set in reactions_ replaces the platform's opener, and its outcome is not checked.
    // The log line below leaves out the address, because it contains the login token.
    if (reactions_.openLink) {
        reactions_.openLink(url);
    } else if (!platform::openLink(url)) {
        Log::e("joinTelegram: the browser could not be opened");
    }
}

ServerDataController::Fields ServerDataController::withPurchaseKey(Fields fields, const std::string& purchaseKey) {
    // An empty key adds no `pk` field at all, so the back end sees a purchase without a key rather
    // than one with a blank key that others would share.
    if (!purchaseKey.empty()) fields.emplace_back("pk", purchaseKey);
    return fields;
}

void ServerDataController::buyGold(int packId, const std::string& purchaseToken, const std::string& discountCode,
                                   const std::string& purchaseKey, OnData onResult, OnFail onFail) {
    Log::d("api: buyGold");
    loadData("/buyGold",
             withPurchaseKey({{"id", std::to_string(packId)}, {"tk", purchaseToken}, {"c", discountCode}}, purchaseKey),
             std::move(onResult), std::move(onFail));
}
