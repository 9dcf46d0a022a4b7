/*
 * Shows one record of the list through a member component and turns a finished tap into an event
 * for the list's owner. The record arrives as untyped row data; user() unpacks it, and both the
 * tap handler and commitData go through that, so a row without a record neither reacts nor
 * updates.
 */
#include "ui/leaderboard/LeaderBoardItemRenderer.h"

#include "data/model/PublicUserDataModel.h"
#include "platform/controls/List.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

LeaderBoardItemRenderer::LeaderBoardItemRenderer(LeaderBoardMemberComponent::PositionHook myPosition,
                                                 LeaderBoardMemberComponent::ExplanationHook showExplanation) {
    member_ = LeaderBoardMemberComponent::create(std::move(myPosition), std::move(showExplanation), true);
    addChild(member_);
    setSize(member_->width(), member_->height());
    touch_ = addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
        auto* t = platform::TouchEvent::from(e);
        if (!t || !user()) return;
        auto touch = t->getTouch(this, platform::TouchPhase::Ended);
        if (!touch || !touch->isOver(this)) return;
        // A touch on the band mark is the mark's: it shows the bubble instead.
        if (touch->isTouching(member_->bandMark().get())) return;
        // A touch that scrolled the list opens nothing.
        if (owner() && (owner()->isDragging() || platform::ScrollContainer::draggedAround(*this))) return;
        dispatchEventWith(TRIGGERED);
    });
}

std::shared_ptr<PublicUserDataModel> LeaderBoardItemRenderer::user() const {
    // The pointer form of any_cast gives null for empty data or another type instead of throwing.
    // The stored type must match exactly.
    const auto* u = std::any_cast<std::shared_ptr<PublicUserDataModel>>(&data());
    return u ? *u : nullptr;
}

void LeaderBoardItemRenderer::commitData() {
    // Without a record the member view keeps what it showed before.
    if (auto u = user()) member_->updateData(*u);
}

void LeaderBoardItemRenderer::dispose() {
    if (touch_) removeEventListener(touch_);
    // Zero marks the listener as gone, so a repeated dispose does not remove it twice.
    touch_ = 0;
    platform::ListItemRenderer::dispose();
}
