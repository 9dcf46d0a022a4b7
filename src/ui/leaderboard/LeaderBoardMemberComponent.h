#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

class PublicUserDataModel;
class SmallCupsComponent;

// One leaderboard row, 933 x 72: the band mark, the position on its plate,
// the avatar, the name and the cups, laid out from the near edge. The row
// of the player's own position has a plate of its own. The band mark takes
// its own touches: a tap on it shows the band's bubble and goes no further.
class LeaderBoardMemberComponent : public platform::Container {
public:
    static constexpr float WIDTH = 933, HEIGHT = 72;
    static constexpr float MARK_IN = 11, PLATE_IN = 75, AVATAR_IN = 90, NAME_IN = 174, CUPS_IN = 10;
    static constexpr float PLATE_HEIGHT = 50, PLATE_MIN_WIDTH = 81, AVATAR_SCALE = 0.6f, CUPS_SCALE = 1.316f;
    // The player's own position now.
    using PositionHook = std::function<int()>;
    // Shows the bubble for a position; the flag tells a row of the list from the pinned one.
    using ExplanationHook = std::function<void(int position, bool inList)>;

    LeaderBoardMemberComponent(PositionHook myPosition, ExplanationHook showExplanation, bool inList);
    static std::shared_ptr<LeaderBoardMemberComponent> create(PositionHook myPosition, ExplanationHook showExplanation,
                                                              bool inList) {
        return std::make_shared<LeaderBoardMemberComponent>(std::move(myPosition), std::move(showExplanation), inList);
    }

    // Fills the row from a record; everything it shows comes from that record.
    void updateData(const PublicUserDataModel& user);
    void dispose() override;

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    int position() const { return position_; }
    bool isOwnRow() const { return own_; }
    bool inList() const { return inList_; }
    const std::string& avatarTexture() const { return avatarName_; }
    const std::string& backgroundTexture() const { return backgroundName_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<platform::Image>& bandMark() const { return mark_; }
    const std::shared_ptr<platform::Image>& positionPlate() const { return plate_; }
    const std::shared_ptr<platform::Image>& avatar() const { return avatar_; }
    const MyLabelPtr& positionLabel() const { return positionText_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const std::shared_ptr<SmallCupsComponent>& cups() const { return cups_; }

private:
    void setBackground(const std::string& texture);
    void setAvatar(const std::string& texture);
    void layout();

    PositionHook myPosition_;
    ExplanationHook showExplanation_;
    bool inList_;
    int position_ = 0;
    bool own_ = false;
    std::string avatarName_, backgroundName_, markName_;
    std::shared_ptr<platform::Image> bg_, mark_, plate_, avatar_;
    MyLabelPtr positionText_, name_;
    std::shared_ptr<SmallCupsComponent> cups_;
    platform::ListenerHandle markTouch_ = 0;
};
using LeaderBoardMemberComponentPtr = std::shared_ptr<LeaderBoardMemberComponent>;
