#pragma once
#include <string>

// One line of a one-to-one chat, built by the friends service and the chat views.
struct ConversationRowDataModel {
    std::string writerUsername;
    std::string msg;
    bool isMine = false;
};
