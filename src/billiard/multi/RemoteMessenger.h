#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "billiard/ctrl/PlayerControlReporter.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/IRemoteMessenger.h"

class PoolGame;
class PoolRulesRemote;
class WorldSnapshot;

// The only sender and receiver of match-room messages while an online match
// is played. Every received record is checked while it is read; a bad one is
// logged and dropped.
class RemoteMessenger : public IRemoteMessenger, public std::enable_shared_from_this<RemoteMessenger> {
public:
    // Keeps both and, when the room is connected, registers one handler for
    // every message. Create with `create`, which also binds the reporter.
    static std::shared_ptr<RemoteMessenger> create(PoolGame& game, std::shared_ptr<IMatchRoom> remote);
    ~RemoteMessenger() override;

    void setRules(std::shared_ptr<PoolRulesRemote> rules);
    const std::shared_ptr<PoolRulesRemote>& rules() const { return rules_; }
    PlayerControlReporter& ctrlReporter() { return *ctrlReporter_; }

    void send_Ready();
    void send_PocketSelected(int pocketIndex);
    void send_PreShotMovie(const std::string& movieJson, bool playShot);
    void send_ShotEndReport(const nlohmann::json& report, const WorldSnapshot& worldSnapshot);
    void send_UpdateWorld(const WorldSnapshot& worldSnapshot);
    void send_RanOutOfTime();
    void send_Chat(int id);
    void send_Surrender();

    // The room's messages come in here.
    void onMessage(const MatchRoomMessage& message);

    // --- IRemoteMessenger
    void sendWorldUpdate() override;
    void sendOutOfTime() override { send_RanOutOfTime(); }
    void sendChat(int phraseId) override { send_Chat(phraseId); }
    void sendSurrender() override { send_Surrender(); }
    void send_SetSpin(double x, double y) override;
    void stopReportingControls() override;
    bool isConnected() const override;
    bool timeSinceLastPingMoreThan(double seconds) const override;
    void leaveCurrentRoom() override;
    void dispose() override;

    // Use `create`; the messenger hears the room only once created there.
    RemoteMessenger(PoolGame& game, std::shared_ptr<IMatchRoom> remote);

private:
    void send(const MatchRoomMessage& m);
    void onTurnStart(const MatchRoomMessage& m);
    void onPreShotMovie(const MatchRoomMessage& m);
    void playHeld();

    PoolGame* game_;
    std::shared_ptr<IMatchRoom> remote_;
    std::shared_ptr<PoolRulesRemote> rules_;
    std::unique_ptr<PlayerControlReporter> ctrlReporter_;
    IMatchRoom::HandlerId handler_ = 0;
    // The shooter's messages of a turn that has not started yet on this phone.
    std::vector<MatchRoomMessage> held_;
};
