#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/RemoteMessage.h"
#include "billiard/multi/ShotReportReader.h"
#include "billiard/multi/TurnData.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "platform/anim/FrameClock.h"
#include "platform/json/JsonParse.h"

class RefereeRoom;

// One client's end of the in-process room: what the client sends goes to
// the room's inbox; what the room sends waits in the outbox until the room
// is pumped, as the network delivers between frames.
class RoomEnd : public IMatchRoom {
public:
    RoomEnd(RefereeRoom& room, int seat) : room_(room), seat_(seat) {}

    bool connected = true;
    std::vector<MatchRoomMessage> sent;      // everything the client sent
    std::vector<MatchRoomMessage> received;  // everything handed to the client
    std::deque<MatchRoomMessage> outbox;

    bool isConnected() const override { return connected; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void sendMessage(const MatchRoomMessage& m) override;
    HandlerId addAnyMessageHandler(Handler h) override {
        handlers_[next_] = std::move(h);
        return next_++;
    }
    void removeMessageHandler(HandlerId id) override { handlers_.erase(id); }
    void leaveCurrentRoom() override;
    // Hands every waiting message to the client's handlers; a handler removed
    // meanwhile hears nothing more.
    bool deliver() {
        bool any = false;
        while (!outbox.empty() && connected) {
            MatchRoomMessage m = std::move(outbox.front());
            outbox.pop_front();
            received.push_back(m);
            any = true;
            std::vector<HandlerId> ids;
            for (const auto& [id, h] : handlers_) ids.push_back(id);
            for (auto id : ids)
                if (auto it = handlers_.find(id); it != handlers_.end()) {
                    auto h = it->second;
                    h(m);
                }
        }
        return any;
    }
    std::size_t handlerCount() const { return handlers_.size(); }
    int sentCount(const std::string& type) const {
        int n = 0;
        for (const auto& m : sent) n += m.type == type;
        return n;
    }

private:
    RefereeRoom& room_;
    int seat_;
    std::map<HandlerId, Handler> handlers_;
    HandlerId next_ = 1;
};

// The match room in process: it referees with the device's eight-ball rules,
// opens every turn with "turnStart" to both seats, relays the shooter's
// aiming, snapshots and pocket call to the other seat, rules on the shooter's
// report once every seated client has reported, and ends the match with
// each seat's own result. It keeps the last snapshot and the shot under way,
// so a client that comes back mid-turn can be handed what it missed.
class RefereeRoom {
public:
    struct Report {
        std::string report, snapshot;
    };

    platform::FrameClock clock;
    PoolRulesLocal rules{{0, 0}, clock};
    std::array<std::shared_ptr<RoomEnd>, 2> seats;
    std::deque<std::pair<int, MatchRoomMessage>> inbox;
    std::string phase = "greeted";
    std::array<bool, 2> ready{};
    bool shotPlayed = false, pocketCalled = false;
    std::array<std::optional<Report>, 2> reports;
    std::optional<std::string> world;
    std::vector<int> spot;
    // The last aim and power relayed this turn, and the spin: the shot under way.
    int lastAngle = -1, lastPower = -1;
    double spinX = 0, spinY = 0;
    int winner = -1;
    std::vector<nlohmann::json> turns;
    // Every ruling: the record in force, the pocket called, the report ruled
    // on, and what followed (the next record, or the end and its winner).
    std::vector<nlohmann::json> rulings;
    int calledPocket = -1;
    std::vector<std::string> problems;
    // Called when every seated client has reported a shot, before the ruling.
    std::function<void(const std::array<std::optional<Report>, 2>&)> onReports;

    RefereeRoom() {
        for (int i = 0; i < 2; ++i) seats[static_cast<std::size_t>(i)] = std::make_shared<RoomEnd>(*this, i);
        PoolRulesCallbacks cb;
        cb.onTurnStart = [this](const std::vector<int>* s) {
            spot = s ? *s : std::vector<int>{};
            startTurn();
        };
        cb.onTurnEnd = [] {};
        cb.onMatchOver = [this] { finish(rules.winnerIndex()); };
        rules.initialize(cb);
    }

    nlohmann::json turnRecord() const {
        TurnData t = TurnData::fromRules(rules);
        t.ballsToSpot = spot;
        return t.toJson();
    }

    // The shot under way as a rejoin hands it over, or "{}".
    std::string shotInProgress() const {
        if (!shotPlayed) return "{}";
        return nlohmann::json{{"a", {lastAngle}}, {"p", {lastPower}}, {"spin", {spinX, spinY}}}.dump();
    }

    void sendTo(int seat, MatchRoomMessage m) {
        auto& s = seats[static_cast<std::size_t>(seat)];
        if (s->connected) s->outbox.push_back(std::move(m));
    }
    void relay(int from, const MatchRoomMessage& m) { sendTo(1 - from, m); }

    void startTurn() {
        shotPlayed = pocketCalled = false;
        calledPocket = -1;
        reports = {};
        lastAngle = lastPower = -1;
        spinX = spinY = 0;
        const auto record = turnRecord();
        if (!rulings.empty() && !rulings.back().contains("after")) rulings.back()["after"] = record;
        turns.push_back(record);
        for (int i = 0; i < 2; ++i)
            sendTo(i, MatchRoomMessage(RemoteMessage::TURN_START)
                          .add(record.dump())
                          .add(world ? *world : std::string("{}"))
                          .add("{}")
                          .add(static_cast<std::int32_t>(rules.turnTime())));
    }

    void finish(int w) {
        phase = "over";
        winner = w;
        if (!rulings.empty() && !rulings.back().contains("after")) {
            rulings.back()["after"] = nullptr;
            rulings.back()["winner"] = w;
        }
        for (int i = 0; i < 2; ++i)
            sendTo(i, MatchRoomMessage(RemoteMessage::MATCH_OVER).add(nlohmann::json{{"iw", w == i}}.dump()));
    }

    void onMessage(int seat, const MatchRoomMessage& m) {
        if (phase == "over") return;
        const std::string& t = m.type;
        if (t == RemoteMessage::READY) {
            if (phase != "greeted") return;
            ready[static_cast<std::size_t>(seat)] = true;
            if (ready[0] && ready[1]) {
                phase = "playing";
                rules.onReadyToStart();
            }
            return;
        }
        if (t == RemoteMessage::SURRENDER) return finish(1 - seat);
        if (t == RemoteMessage::CHAT) return relay(seat, m);
        if (phase != "playing") return;
        const int shooter = rules.currentPlayerIndex();
        if (t == RemoteMessage::PRE_SHOT_MOVIE) {
            if (seat != shooter || shotPlayed) return;
            if (const auto* text = m.getString(0))
                if (auto o = platform::parseJson(*text); o && o->is_object()) {
                    for (const char* k : {"a", "p"}) {
                        auto it = o->find(k);
                        if (it == o->end() || !it->is_array()) continue;
                        for (const auto& v : *it)
                            if (v.is_number() && v.get<double>() >= 0) (k[0] == 'a' ? lastAngle : lastPower) = v.get<int>();
                    }
                    if (auto s = o->find("spin"); s != o->end() && s->is_array() && s->size() == 2) {
                        spinX = (*s)[0].get<double>();
                        spinY = (*s)[1].get<double>();
                    }
                }
            if (m.getBoolean(1).value_or(false)) {
                shotPlayed = true;
                rules.onShot();
            }
            return relay(seat, m);
        }
        if (t == RemoteMessage::WORLD_UPDATE) {
            if (seat != shooter || shotPlayed) return;
            if (const auto* s = m.getString(0)) world = *s;
            return relay(seat, m);
        }
        if (t == RemoteMessage::POCKET_SELECTED) {
            if (seat != shooter || pocketCalled || shotPlayed) return;
            pocketCalled = true;
            calledPocket = m.getInt(0).value_or(0);
            rules.onPocketSelected(calledPocket);
            return relay(seat, m);
        }
        if (t == RemoteMessage::SHOT_END_REPORT) {
            if (!shotPlayed || reports[static_cast<std::size_t>(seat)]) return;
            const auto* r = m.getString(0);
            const auto* s = m.getString(1);
            if (!r || !s) return;
            reports[static_cast<std::size_t>(seat)] = Report{*r, *s};
            for (int i = 0; i < 2; ++i)
                if (seats[static_cast<std::size_t>(i)]->connected && !reports[static_cast<std::size_t>(i)]) return;
            if (onReports) onReports(reports);
            const auto& chosen = reports[static_cast<std::size_t>(shooter)] ? reports[static_cast<std::size_t>(shooter)]
                                                                             : reports[static_cast<std::size_t>(1 - shooter)];
            auto report = ShotReportReader::read(chosen->report);
            if (!report) {
                problems.push_back("unreadable report " + chosen->report);
                return;
            }
            world = chosen->snapshot;
            rulings.push_back({{"before", turns.back()},
                               {"pocket", calledPocket >= 0 ? nlohmann::json(calledPocket) : nlohmann::json()},
                               {"report", report->toSerializable()}});
            rules.onShotEnd(*report);
        }
    }

    // Runs the room's side of the network until nothing is left to deliver.
    void pump() {
        for (int guard = 0; guard < 1000; ++guard) {
            bool any = false;
            while (!inbox.empty()) {
                auto [seat, m] = std::move(inbox.front());
                inbox.pop_front();
                onMessage(seat, m);
                any = true;
            }
            for (auto& s : seats) any = s->deliver() || any;
            if (!any) return;
        }
        problems.push_back("the room never went quiet");
    }
};

inline void RoomEnd::sendMessage(const MatchRoomMessage& m) {
    if (!connected) return;
    sent.push_back(m);
    room_.inbox.emplace_back(seat_, m);
}

inline void RoomEnd::leaveCurrentRoom() { connected = false; }
