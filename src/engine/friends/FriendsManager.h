#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/ConversationRowDataModel.h"
#include "data/model/FriendSlotDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerError.h"
#include "engine/friends/BigDBController.h"
#include "engine/friends/ChatInfo.h"
#include "engine/friends/FriendlyChallenge.h"
#include "engine/friends/FriendlyMatchStarter.h"
#include "engine/friends/FriendsHost.h"
#include "engine/friends/FriendsList.h"
#include "engine/friends/IFriendsManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/IAnimatable.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/LifeToken.h"
#include "platform/multiplayer/MultiplayerService.h"

// The friends service of the logged-in player (`App.user.friendsManager`):
// keeps the friends club fresh, the player's presence visible to friends and
// theirs to the player, reads the game-request inbox for chats and friendly
// challenges, holds the conversations and their unread state, and carries the
// friend operations and the friendly-challenge handshake.
//
// Its time is a private server clock: set when the service goes online and
// moved on by the frame clock's elapsed seconds, so a slow device keeps the
// same periods. Events go to App.events (see FriendshipEventTypes):
// "friendsRequests" and "friendsUpdated" from the list, "updateOnliners" after
// each presence refresh, "chatRecieved" with the friend's id (std::int64_t)
// when a waiting chat makes a conversation unread, "chatProcessed" for each
// waiting chat turned into a row and once when conversations were dropped.
class FriendsManager : public IFriendsManager,
                       public platform::IAnimatable,
                       public std::enable_shared_from_this<FriendsManager> {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void()>;
    using PackFailed = std::function<void(const ServerError&)>;
    using Rows = ChatInfo::Rows;

    static constexpr const char* REQUEST_TYPE_CHALLENGE = "challenge";
    static constexpr const char* REQUEST_TYPE_CHAT = "chat";
    static constexpr double ONLINE_PING_TIME = 3;    // presence ping and inbox check period
    static constexpr double FRIENDS_PING_TIME = 15;  // friends-club reload period
    static constexpr double ONLINE_WINDOW = 10;      // a ping counts this long
    static constexpr double RELOAD_RETRY = 3;        // a failed reload is tried again this much later

    // `clock` is the frame clock the service runs on while online (the main one by default).
    static std::shared_ptr<FriendsManager> create(std::shared_ptr<FriendsHost> host,
                                                  std::shared_ptr<BigDBController> db = nullptr,
                                                  platform::FrameClock* clock = nullptr);
    // The application's service (App.user's), or null.
    static std::shared_ptr<FriendsManager> instance();

    ~FriendsManager() override;

    const std::shared_ptr<FriendsList> friendsList;
    const std::shared_ptr<BigDBController> bigDB;

    // --- start and stop
    // Clears the disposed mark, goes online with the time and from then on
    // follows screen switches (offline on a game screen, online elsewhere).
    void readyToStart(double serverTime);
    // With a time the friends data count as fresh; without one "/getTime" is asked first.
    void goOnline(std::optional<double> serverTime = std::nullopt);
    void goOffline() override;
    void purge() override;
    bool isOnline() const { return online_; }
    bool isDisposed() const { return disposed_; }
    // The private server clock, in seconds with the fraction.
    double serverNow() const { return serverNow_; }

    // --- derived values
    bool canUserPlay() const;
    int maxSlotsNumber() const;
    std::shared_ptr<const FriendSlotDataModel> crrSlotPack() const;
    int filledSlotsNumber() const;
    FriendsList::User getUserDataById(std::int64_t userId) const;
    bool isChatRecieved() const;

    // --- presence
    void loadOnline(const FriendsList::UserList& users, Done done);

    // --- friend operations (done after the answer is applied; failed after a
    // non-network failure's popup; a network failure goes to the retry dialog)
    void addFriend(std::int64_t userId, Done done = nullptr, Failed failed = nullptr);
    void respondFriendRequest(std::int64_t userId, int status, Done done = nullptr, Failed failed = nullptr);
    void unFriend(std::int64_t userId, Done done = nullptr, Failed failed = nullptr);
    void cancelFriendRequest(std::int64_t userId, Done done = nullptr, Failed failed = nullptr);
    // Buys a friend-slot pack with gold under a purchase key (a new one when empty); done after every
    // answer, the current pack set when it names one.
    void buyFriendPack(std::int32_t packId, Done done = nullptr, PackFailed failed = nullptr,
                       std::string purchaseKey = {});
    // Applies friends-club data (a reload's or a friend operation's answer).
    void updateListFromData(const nlohmann::json& data);

    // --- conversations
    // Turns the friend's waiting chats into read rows, then runs ready (also on failure).
    void updateUnreadedWithUser(std::int64_t friendId, Done ready);
    // Marks the conversation read and returns its live rows; null without one.
    std::shared_ptr<const Rows> getHistoryWithUser(std::int64_t friendId);
    bool hasUnreadedConversationWithUser(std::int64_t friendId) const;
    void addHistoryWithUser(std::int64_t friendId, const std::optional<ConversationRowDataModel>& row, bool read);
    void openChatPopupWithUser(std::int64_t friendId = -1);

    // --- the friendly challenge
    // Starts a challenge with a current friend; any other id does nothing.
    void challenge(std::int64_t friendId);

    // The handshake as it stands, for the views and tests.
    struct ChallengeView {
        std::int64_t partner = -1;            // oppChallengerID
        bool lastActionCancel = false;        // wasLastChallengeActionWasCancel
        std::int64_t pendingRemoval = -1;     // requestForRemoveWithOppId
        bool disableChallenges = false;
        bool waitingToRecharge = false;       // isWaitingToRecharge
        bool firstRefresh = true;             // FORCE_DELETE_CHALLANGES_ON_FIRST_RUN_WORKAROUND
        bool prepareToStart = false;
        bool partnerCheck = false;            // a partner check is installed
        bool wallUp = false;
        bool waitingPopupUp = false;
        FriendsHost::CardId card = 0;         // the card shown, 0 for none
        bool matchStarter = false;
    };
    ChallengeView challengeView() const;
    // The last state shown for that user, -1 for none.
    int displayedState(std::int64_t userId) const;

    // One refreshed inbox, as the inbox check goes through it: chats mark
    // their conversations unread, challenges follow the handshake; answers the
    // ids of the requests to delete.
    std::vector<std::string> handleWaitingRequests(const std::vector<platform::GameRequest>& waiting);
    // Sets each record's online flag from the presence objects loaded: online
    // when an object of the same id has a time above `since`.
    static void markOnline(const FriendsList::UserList& users, const BigDBController::Objects& objects, double since);

    void advanceTime(double seconds) override;

    // Use create().
    FriendsManager(std::shared_ptr<FriendsHost> host, std::shared_ptr<BigDBController> db,
                   platform::FrameClock* clock);

private:
    enum class FriendOp { Add, Respond, Unfriend, Cancel };

    std::int64_t ownId() const;
    std::weak_ptr<const void> watch() const { return life_.watch(); }
    void start(double time, bool fresh);
    void requestTime();
    void cycle();
    void ownPing();
    void updateOnliners();
    void reloadFriends();
    void checkGameRequests();
    bool senderOk(const platform::GameRequest& r, std::int64_t& fromId) const;
    void onChatRecieved(std::int64_t friendId);
    void dropConversationsOfFormerFriends();
    void friendOperation(FriendOp op, std::int64_t userId, int status, Done done, Failed failed);
    void raise(const char* type, std::optional<std::int64_t> value = std::nullopt);

    // handshake steps
    void handleChallenge(const platform::GameRequest& r, std::int64_t fromId, std::vector<std::string>& toDelete);
    void removeModalls();
    void addModalWall();
    void challengeProcessed(std::int64_t friendId, int state);
    void showNotification(const std::string& message, const FriendsList::User& user, FriendsHost::UserAction onOk,
                          FriendsHost::UserAction onCancel, bool okEnabled);
    void showPlainCard(const std::string& message, const FriendsList::User& user);
    void displayChallenge(std::int64_t userId, int state);
    void checkGameRequirements(int cost, bool keepDisabled, Done next);
    void startGame(std::int64_t first, std::int64_t second);
    void onPrematureDisconnect(const platform::ServiceError& error);
    void sendChallenge(std::int64_t friendId, int state);
    void clearPartnerFlags();
    void resetChallengeState();

    std::shared_ptr<FriendsHost> host_;
    platform::FrameClock* clock_;
    platform::ClockHandle clockHandle_ = 0;
    platform::ListenerHandle screenListener_ = 0;
    bool followsScreens_ = false;
    platform::LifeToken life_;

    bool online_ = false;
    // Moves on at every going offline and purge: a time answer of an older
    // going online starts nothing.
    std::uint64_t onlineGeneration_ = 0;
    bool disposed_ = false;
    bool pingInFlight_ = false;
    bool inboxInFlight_ = false;
    bool reloadInFlight_ = false;
    double serverNow_ = 0;
    double lastPingTime_ = 0;
    double lastReloadTime_ = 0;
    std::map<std::int64_t, ChatInfo> conversations_;

    // handshake
    std::int64_t oppChallengerID_ = -1;
    bool wasLastChallengeActionWasCancel_ = false;
    std::int64_t requestForRemoveWithOppId_ = -1;
    bool disableChallenges_ = false;
    bool isWaitingToRecharge_ = false;
    std::map<std::int64_t, int> prevState_;
    bool firstRunWorkaround_ = true;
    bool prepareToStart_ = false;
    Done partnerCheck_;
    FriendsHost::CardId card_ = 0;
    bool wallUp_ = false;
    bool waitingPopupUp_ = false;
    std::shared_ptr<FriendlyMatchStarter> matchStarter_;
};
