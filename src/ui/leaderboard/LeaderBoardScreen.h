#pragma once
#include <any>
#include <memory>
#include <vector>

#include "ui/screen/BaseScr.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/leaderboard/LeaderBoardHost.h"
#include "ui/leaderboard/LeaderBoardMemberComponent.h"

class Energy;
class Explanation;
class Gold;
class LoadingIndicator;
class PublicUserDataModel;
namespace platform {
class Image;
class List;
}

// The cups leaderboard: players in order of position, fetched a page at a
// time whenever the list comes to rest at its end, the player's own row
// pinned at the bottom while it lies below the visible part of the list,
// band marks with their bubbles, and a tap on a row opening that player's
// public profile. Kept in history; returning refreshes only the counters.
class LeaderBoardScreen : public BaseScr {
public:
    static constexpr float HEADING_HEIGHT = 72;

    LeaderBoardScreen();
    explicit LeaderBoardScreen(std::shared_ptr<LeaderBoardHost> host);
    ~LeaderBoardScreen() override;

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void updateData() override;
    void removed() override;
    void dispose() override;

    // Asks for page `portionIndex`; does nothing while a page is on its way.
    void loadNextPortionOfUsers();
    // Shows the pinned row exactly while the list's scroll position is below the threshold.
    void myRowVisibility();
    // The bubble of a position's band, placed at the top edge of its row.
    void showExplanation(int position, bool inList);
    void closeExplanation();

    int portionIndex() const { return portionIndex_; }
    int myPosition() const { return myPosition_; }
    float myRowMinVerticalPosition() const { return myRowMinVerticalPosition_; }
    bool isLoadingPage() const { return pageInFlight_; }
    bool disposed() const { return isDisposed_; }
    std::size_t rowCount() const { return rows_.size(); }
    const std::shared_ptr<platform::List>& list() const { return list_; }
    const LeaderBoardMemberComponentPtr& myRow() const { return myRow_; }
    const std::shared_ptr<Explanation>& explanation() const { return expl_; }
    const MyTextureButtonPtr& backButton() const { return back_; }
    const MyTextureButtonPtr& chatButton() const { return chat_; }
    const std::shared_ptr<Gold>& gold() const { return gold_; }
    const std::shared_ptr<Energy>& energy() const { return energy_; }
    const MyLabelPtr& info() const { return info_; }
    // The list's left edge and top in design units.
    float listX() const;
    float listTop() const;

private:
    void build();
    void layout();
    void onPage(const nlohmann::json& d);
    void onRowTriggered(const std::shared_ptr<PublicUserDataModel>& user);
    void requestProfile(std::uint32_t userId);
    void showLoading();
    void removeLoading();
    void onScrollComplete();
    void stopStageListening();

    std::shared_ptr<LeaderBoardHost> host_;
    int portionIndex_ = 1;
    int myPosition_ = 0;
    float myRowMinVerticalPosition_ = 0;
    bool pageInFlight_ = false;
    bool isDisposed_ = false;
    bool built_ = false;
    std::vector<std::any> rows_;

    std::shared_ptr<platform::Image> headingBg_;
    MyLabelPtr info_;
    std::shared_ptr<platform::List> list_;
    LeaderBoardMemberComponentPtr myRow_;
    std::shared_ptr<Explanation> expl_;
    MyTextureButtonPtr back_, chat_;
    std::shared_ptr<Gold> gold_;
    std::shared_ptr<Energy> energy_;
    std::shared_ptr<LoadingIndicator> loading_;
    platform::ListenerHandle goldTouch_ = 0, energyTouch_ = 0, scroll_ = 0, scrollComplete_ = 0;
    std::weak_ptr<platform::DisplayObject> stageListened_;
    platform::ListenerHandle stageTouch_ = 0;
    // Alive while the screen is; answers hold it weakly.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
