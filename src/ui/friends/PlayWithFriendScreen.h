#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerError.h"
#include "platform/controls/List.h"
#include "ui/chat/ChatButton.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/friends/Search.h"
#include "ui/screen/BaseScr.h"

// The friends club: one grouped list of the requests waiting for the player,
// then the friends followed by the requests the player sent, each row with
// the actions of its status; a search by name whose results take the list's
// place; a top bar with the back and chat buttons and the gold and energy.
// A tap on a row opens that player's public profile.
class PlayWithFriendScreen : public BaseScr {
public:
    using User = std::shared_ptr<PublicUserDataModel>;
    static constexpr float LIST_W = 933, CLUB_LIST_H = 514, SEARCH_LIST_H = 467, ROW_GAP = 14;

    PlayWithFriendScreen();

    void initialize() override;
    void updateData() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void removed() override;
    void dispose() override;

    // The row handlers of both lists.
    void onRightBtnFromList(std::uint32_t userId, std::int32_t rowType, std::function<void()> done);
    void onLeftBtnFromList(std::uint32_t userId, std::int32_t rowType, std::function<void()> done);
    void openPlayerProfile(std::uint32_t userId);

    // The search flow.
    void search();
    void clearSearch();
    void searchFriends(bool fromUpdate);
    void setError(int code);
    void clearError();

    const std::shared_ptr<platform::List>& clubList() const { return clubList_; }
    const std::shared_ptr<platform::List>& searchList() const { return searchList_; }
    const SearchPtr& searchField() const { return search_; }
    const MyLabelPtr& hint() const { return hint_; }
    const std::optional<std::string>& searchKeyword() const { return keyword_; }
    const std::vector<User>& searchResults() const { return results_; }
    const ChatButtonPtr& chatButton() const { return chat_; }
    const MyTextureButtonPtr& backButton() const { return back_; }
    bool isClosed() const { return closed_; }

private:
    void updateClubData();
    void onFriendsUpdated();
    void onOnlinersUpdated();
    void layout();
    void showResults();
    void removeProfileLoading();
    std::shared_ptr<platform::List> makeList(float height, bool grouped);

    std::shared_ptr<platform::Container> content_;
    MyTextureButtonPtr back_;
    ChatButtonPtr chat_;
    std::shared_ptr<Gold> gold_;
    std::shared_ptr<Energy> energy_;
    SearchPtr search_;
    MyLabelPtr hint_;
    std::shared_ptr<platform::List> clubList_, searchList_;
    std::optional<std::string> keyword_;
    std::vector<User> results_;
    bool firstSearch_ = true;
    std::weak_ptr<LoadingIndicator> profileLoading_;
    bool closed_ = false;
    std::vector<platform::ListenerHandle> appListeners_;
    platform::ListenerHandle goldTouch_ = 0, energyTouch_ = 0;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
