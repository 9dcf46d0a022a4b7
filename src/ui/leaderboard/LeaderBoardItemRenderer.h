#pragma once
#include <functional>
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/leaderboard/LeaderBoardMemberComponent.h"

class PublicUserDataModel;

// A leaderboard list row: one member view, sized by it, filled from the
// row's record (a `std::shared_ptr<PublicUserDataModel>`). A tap on the row
// (not on its band mark, and not one that scrolled the list) raises
// "triggered".
class LeaderBoardItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr const char* TRIGGERED = "triggered";

    LeaderBoardItemRenderer(LeaderBoardMemberComponent::PositionHook myPosition,
                            LeaderBoardMemberComponent::ExplanationHook showExplanation);
    static std::shared_ptr<LeaderBoardItemRenderer> create(LeaderBoardMemberComponent::PositionHook myPosition,
                                                           LeaderBoardMemberComponent::ExplanationHook showExplanation) {
        return std::make_shared<LeaderBoardItemRenderer>(std::move(myPosition), std::move(showExplanation));
    }
    const LeaderBoardMemberComponentPtr& member() const { return member_; }
    // The record shown, or null.
    std::shared_ptr<PublicUserDataModel> user() const;
    void dispose() override;

protected:
    void commitData() override;

private:
    LeaderBoardMemberComponentPtr member_;
    platform::ListenerHandle touch_ = 0;
};
