#pragma once
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/friends/FriendsClubItemLayout.h"

// A row of the friends club list or of the search results: one
// FriendsClubItemLayout, made on first use with the screen's three row
// handlers and filled from the row's record at every (re)assignment. The
// items are the friends list's own records (shared pointers).
class PlayWithFriendItemrenderer : public platform::ListItemRenderer {
public:
    PlayWithFriendItemrenderer(FriendsClubItemLayout::ButtonCallback right, FriendsClubItemLayout::ButtonCallback left,
                               FriendsClubItemLayout::ProfileCallback openProfile);
    const FriendsClubItemLayoutPtr& layout() const { return layout_; }

protected:
    void commitData() override;

private:
    FriendsClubItemLayout::ButtonCallback right_, left_;
    FriendsClubItemLayout::ProfileCallback profile_;
    FriendsClubItemLayoutPtr layout_;
};

// The search list's renderer is the same row.
using SearchFriendItemRenderer = PlayWithFriendItemrenderer;
