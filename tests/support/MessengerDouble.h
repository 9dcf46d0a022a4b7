#pragma once
#include <vector>

#include "billiard/multi/IRemoteMessenger.h"

// A room messenger that only records what the match hands it: a match with
// one stands for an online match without a network.
struct MessengerDouble : IRemoteMessenger {
    std::vector<int> chats;
    void sendWorldUpdate() override {}
    void sendOutOfTime() override {}
    void sendChat(int id) override { chats.push_back(id); }
    void sendSurrender() override {}
    void send_SetSpin(double, double) override {}
    void stopReportingControls() override {}
    bool isConnected() const override { return true; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void leaveCurrentRoom() override {}
    void dispose() override {}
};
