#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// The one row view of the friends club and of the search results, 933 x 72:
// the panel, the player's avatar, name and cups, and up to two buttons at
// the end side that fit the friendship status. A tap on the row (less its
// last 180 units at the end side, where the buttons stand) opens the
// player's profile unless the finger travelled 20 units or more.
class FriendsClubItemLayout : public platform::Container {
public:
    static constexpr float WIDTH = 933, HEIGHT = 72;
    static constexpr float TAP_TRAVEL = 20;

    // A button press: (user id, row type, done callback). The row turns both
    // buttons off before it calls; the done callback turns them on again.
    using ButtonCallback = std::function<void(std::uint32_t userId, std::int32_t rowType, std::function<void()> done)>;
    using ProfileCallback = std::function<void(std::uint32_t userId)>;

    FriendsClubItemLayout(ButtonCallback right, ButtonCallback left, ProfileCallback openProfile);
    static std::shared_ptr<FriendsClubItemLayout> create(ButtonCallback right, ButtonCallback left,
                                                         ProfileCallback openProfile) {
        return std::make_shared<FriendsClubItemLayout>(std::move(right), std::move(left), std::move(openProfile));
    }

    void updateData(const PublicUserDataModel& user);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    std::uint32_t userId() const { return userId_; }
    std::int32_t rowType() const { return rowType_; }
    const MyTextureButtonPtr& rightButton() const { return right_; }
    const MyTextureButtonPtr& leftButton() const { return left_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const std::shared_ptr<platform::Quad>& profileArea() const { return touchArea_; }
    void dispose() override;

private:
    void setButton(const MyTextureButtonPtr& button, const char* texture, bool shown, bool enabled);
    void layout();
    void enableBtns();
    void rightTriggered();
    void leftTriggered();
    void pressed(const ButtonCallback& callback);
    void onAreaTouch(platform::Event& e);

    ButtonCallback rightCallback_, leftCallback_;
    ProfileCallback profileCallback_;
    std::shared_ptr<platform::Image> bg_, avatar_;
    MyLabelPtr name_;
    std::shared_ptr<SmallCupsComponent> cups_;
    MyTextureButtonPtr right_, left_;
    std::shared_ptr<platform::Quad> touchArea_;
    std::uint32_t userId_ = 0;
    std::int32_t rowType_ = 0;
    std::uint32_t avatarShown_ = 0;
    float travel_ = 0;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
using FriendsClubItemLayoutPtr = std::shared_ptr<FriendsClubItemLayout>;
