#pragma once
#include <memory>
#include <vector>

#include "data/model/ConversationRowDataModel.h"

// One conversation with a friend, in memory only: whether it is read and its
// rows in the order they were added. The row list is shared with the views
// that show it and is never replaced.
struct ChatInfo {
    using Rows = std::vector<ConversationRowDataModel>;
    bool isLastMsgReaded = true;
    std::shared_ptr<Rows> conversation = std::make_shared<Rows>();
};
