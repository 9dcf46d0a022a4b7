#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"
#include "ui/mainmenu/MainMenuHost.h"

class PublicUserDataModel;

// What the leaderboard asks of the rest of the program: its two requests,
// the public profile popup and the screens its top bar leads to.
// `AppLeaderBoardHost` is the program's; tests give their own.
class LeaderBoardHost {
public:
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;
    virtual ~LeaderBoardHost() = default;

    // "/getLeaderboard" for a page (1 first).
    virtual void getLeaderboard(int page, OnData onData, OnFail onFail) = 0;
    // "/getUserPublicProfile" for a player.
    virtual void getUserPublicProfile(std::uint32_t userId, OnData onData, OnFail onFail) = 0;
    // Shows the public profile popup of that player on top of the popups.
    virtual void showPublicProfile(const std::shared_ptr<PublicUserDataModel>& user) = 0;
    // A profile request that failed other than by the network.
    virtual void showProfileError(const ServerError& error) = 0;
    // The gold shop, the energy shop or the chat popup.
    virtual void open(MainMenuHost::Target target) = 0;
    virtual void goBack() = 0;
};

// The program's host: the back-end client, the popup controller, the main
// menu's links to the shops and the chat.
class AppLeaderBoardHost : public LeaderBoardHost {
public:
    void getLeaderboard(int page, OnData onData, OnFail onFail) override;
    void getUserPublicProfile(std::uint32_t userId, OnData onData, OnFail onFail) override;
    void showPublicProfile(const std::shared_ptr<PublicUserDataModel>& user) override;
    void showProfileError(const ServerError& error) override;
    void open(MainMenuHost::Target target) override;
    void goBack() override;
};
