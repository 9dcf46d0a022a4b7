#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/remote/DataLoaderFactory.h"
#include "data/remote/IHonorRequests.h"
#include "data/remote/IServerDataController.h"
#include "data/remote/ITournamentBackend.h"
#include "data/remote/ServerError.h"

// The back-end client (`App.api`): one operation per endpoint. Each builds its
// form and goes through `loadData`, which adds the login token, posts, checks
// the answer and reacts centrally to a client that is too old (forced
// update), to "not logged in" (sign-out) and to "banned" (ban popup); those
// never reach the caller.
class ServerDataController : public IServerDataController, public ITournamentBackend, public IHonorRequests {
public:
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;
    using Fields = platform::HttpFields;

    // What the central filter and the Telegram link call; each missing one
    // goes to `App` (and the platform's link opener).
    struct Reactions {
        std::function<void()> forceUpdate;
        std::function<void()> signOut;
        std::function<void(double seconds, const std::string& text)> ban;
        std::function<void(const std::string& url)> openLink;
    };

    // The build's back end over the platform's HTTP client.
    ServerDataController();
    // `baseUrl` ends with "/"; the API root is it followed by "api".
    ServerDataController(std::string baseUrl, std::shared_ptr<IHttpTransport> transport, Reactions reactions = {});

    const std::string& url_Api() const { return urlApi_; }
    const std::string& baseUrl() const { return base_; }

    void setToken(std::optional<std::string> token) override;
    bool loggedIn() const override { return token_.has_value(); }
    const std::optional<std::string>& token() const { return token_; }

    // The device-maker text the account forms read (`d` is 1 when it names iOS).
    void setDeviceMaker(std::string text) { deviceMaker_ = std::move(text); }

    void getConfig(const std::string& languageCode, double configVersion, OnData onResult, OnFail onFail);
    void userRegister(const std::string& username, const std::string& scrambledPassword, OnData onResult,
                      OnFail onFail);
    void userGuest(OnData onResult, OnFail onFail);
    void userPersonalData(const std::string& email, const std::string& firstName, const std::string& lastName,
                          const std::string& phone, OnData onResult, OnFail onFail);
    void getCues(OnData onResult, OnFail onFail);
    void getAvatars(OnData onResult, OnFail onFail);
    void getChats(OnData onResult, OnFail onFail);
    void userLogin(const std::string& username, const std::string& scrambledPassword, OnData onResult, OnFail onFail);
    void userLogout(OnData onResult, OnFail onFail);
    void searchUser(const std::string& keyword, int page, OnData onResult, OnFail onFail);
    void buyFriendSlot(int slotPackId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void addFriend(std::int64_t userId, OnData onResult, OnFail onFail);
    void respondFriendRequest(std::int64_t userId, int status, OnData onResult, OnFail onFail);
    void unfriend(std::int64_t userId, OnData onResult, OnFail onFail);
    void cancelFriendRequest(std::int64_t userId, OnData onResult, OnFail onFail);
    void getFriendsClub(double friendsTimeStamp, OnData onResult, OnFail onFail);
    void equipCue(int cueId, OnData onResult, OnFail onFail);
    void equipAvatar(int avatarId, OnData onResult, OnFail onFail);
    void setUsername(const std::string& newName, OnData onResult, OnFail onFail);
    void unlockAchievement(int achId, OnData onResult, OnFail onFail);
    // The match's form of the same request (it reads no answer).
    void unlockAchievement(int achId, std::function<void()> onResult, std::function<void()> onFail) override;
    void sePassword(const std::string& scrambledPassword, const std::optional<std::string>& scrambledOldPassword,
                    OnData onResult, OnFail onFail);
    // The purchases carry the purchase key (PurchaseKey) as `pk` when it is not
    // empty: the back end applies a key once and answers a repeat as the first time.
    void rechargeCue(int cueId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void buyAvatar(int avatarId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void buyChatPack(int chatPackId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void buyEnergyPack(int energyPackId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void buyCue(int cueId, OnData onResult, OnFail onFail, const std::string& purchaseKey = {});
    void getNews(int page, OnData onResult, OnFail onFail);
    void getTime(OnData onResult, OnFail onFail);
    void getLeaderboard(int page, OnData onResult, OnFail onFail);
    void userGetPublicProfile(std::int64_t userId, OnData onResult, OnFail onFail);
    void userGetPrivateProfile(OnData onResult, OnFail onFail);
    void getAppInit(OnData onResult, OnFail onFail);
    void getTournamentCrrData(int league, OnData onResult, OnFail onFail) override;
    void getTournamentAllData(int league, OnData onResult, OnFail onFail) override;
    void getFreeEnergy(OnData onResult, OnFail onFail);
    void checkDiscount(const std::string& code, OnData onResult, OnFail onFail);

    // Opens the back end's Telegram join page in the browser: the base
    // address, "jointelegram/" and the login token, percent-encoded as one
    // path segment.
    void joinTelegram();
    std::string telegramUrl() const;

    // The central reactions to a failed answer, in order: forced update,
    // sign-out, ban; anything else goes to `onFail`. Public for the tests.
    void filterFailure(const ServerError& error, const OnFail& onFail);

    // Numbers as the forms send them: decimal, integers without a fraction.
    static std::string number(double value);

private:
    void loadData(const std::string& path, Fields fields, OnData onResult, OnFail onFail, bool tokenless = false);
    Fields accountFields() const;
    static Fields withPurchaseKey(Fields fields, const std::string& purchaseKey);

    std::string base_;
    std::string urlApi_;
    std::shared_ptr<DataLoaderFactory> factory_;
    std::optional<std::string> token_;
    Reactions reactions_;
    std::string deviceMaker_ = "Linux";

public:
    // "/buyGold": the gold pack `id` paid for in the store, whose purchase
    // token `tk` the back end verifies with the store before crediting it;
    // `c` the applied discount code (empty without one); `pk` the purchase
    // key when not empty.
    void buyGold(int packId, const std::string& purchaseToken, const std::string& discountCode,
                 const std::string& purchaseKey, OnData onResult, OnFail onFail);
};
