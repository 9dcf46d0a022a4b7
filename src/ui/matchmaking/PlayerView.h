#pragma once
#include <memory>
#include <string>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/matchmaking/ScrollingImgContainer.h"

// One player's card on the matchmaking screen: the avatar on top, the cups
// badge under it and the name at the bottom, on a panel.
class PlayerView : public platform::Container {
public:
    static constexpr float WIDTH = 324;
    static constexpr float HEIGHT = 237;
    static constexpr float HOLDER_DROP = 11;

    // The local player's card (avatar shown at once) or the opponent's
    // (the scrolling avatar, name `searching`).
    static std::shared_ptr<PlayerView> createLocal(const PublicUserDataModel& user);
    static std::shared_ptr<PlayerView> createOpponent(const std::string& searching);

    // Fills the card from a record; the cups stay as they are shown or hidden.
    void setUser(const PublicUserDataModel& user);
    void setPlayerName(const std::string& name);
    // The cups badge shows its number from now on.
    void showCups();
    // The avatar stopped: holder into its place, leaves in, cups shown.
    void settle();
    void showLeaves();

    const std::shared_ptr<ScrollingImgContainer>& scroller() const { return scroller_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const MyLabelPtr& cupsLabel() const { return cups_->valueLabel(); }
    bool cupsVisible() const { return cups_->valueLabel()->visible(); }
    const std::shared_ptr<platform::Image>& leaves() const { return leaves_; }
    const std::shared_ptr<platform::Container>& holder() const { return holder_; }

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void dispose() override;

private:
    PlayerView() = default;
    void build(bool opponent, const std::string& name);
    void layoutName();

    std::shared_ptr<platform::Image> plate_, leaves_, avatar_;
    std::shared_ptr<platform::Container> holder_;
    std::shared_ptr<SmallCupsComponent> cups_;
    std::shared_ptr<ScrollingImgContainer> scroller_;
    MyLabelPtr name_;
    float holderY_ = 0;
};
