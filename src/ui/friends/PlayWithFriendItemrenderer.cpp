/*
 * Builds the row's layout when the first usable record arrives and refills that same layout on
 * later assignments, so the handlers are handed over once.
 */
#include "ui/friends/PlayWithFriendItemrenderer.h"

PlayWithFriendItemrenderer::PlayWithFriendItemrenderer(FriendsClubItemLayout::ButtonCallback right,
                                                       FriendsClubItemLayout::ButtonCallback left,
                                                       FriendsClubItemLayout::ProfileCallback openProfile)
    : right_(std::move(right)), left_(std::move(left)), profile_(std::move(openProfile)) {
    setName("PlayWithFriendItemrenderer");
    setSize(FriendsClubItemLayout::WIDTH, FriendsClubItemLayout::HEIGHT);
}

void PlayWithFriendItemrenderer::commitData() {
    // The cast needs exactly this shared pointer type; another type or a null record leaves the
    // row unchanged.
    const auto* user = std::any_cast<std::shared_ptr<PublicUserDataModel>>(&data());
    if (!user || !*user) return;
    if (!layout_) {
        layout_ = FriendsClubItemLayout::create(right_, left_, profile_);
        addChild(layout_);
    }
    layout_->updateData(**user);
}
