#pragma once
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "billiard/sound/IGameSoundsController.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "ui/popups/IQuickPopups.h"
#include "ui/screen/IMatchScreens.h"
#include "utils/PseudoRandom.h"

// Doubles of the services a match calls, recording what it asked.
struct SoundsDouble : IGameSoundsController {
    std::vector<std::string> played;
    void playBallCollision(double) override { played.push_back("ball"); }
    void playBallCollisionCushion(double) override { played.push_back("cushion"); }
    void playBallInPocket(double) override { played.push_back("pocket"); }
    void playCueBallShot(double) override { played.push_back("cue"); }
    void playYourTurn() override { played.push_back("yourTurn"); }
    void playFaul() override { played.push_back("faul"); }
    int count(const std::string& s) const { return static_cast<int>(std::count(played.begin(), played.end(), s)); }
};

struct PopupsDouble : IQuickPopups {
    std::vector<std::string> alerts;
    int confirms = 0;
    Action yes, no, dismissed;
    void quickAlert(const std::string& m, const std::string&, Action) override { alerts.push_back(m); }
    void quickConfirm(const std::string&, const std::string&, Action y, Action n, Action d) override {
        ++confirms;
        yes = std::move(y);
        no = std::move(n);
        dismissed = std::move(d);
    }
};

struct ScreensDouble : IMatchScreens {
    int backs = 0, disconnects = 0;
    void goBack() override { ++backs; }
    void openDisconnected() override { ++disconnects; }
};

// One headless match on its own frame clock, played with synthetic touches
// on the touch layer and the HUD's control channel, the clock moved by hand.
class MatchHarness {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr double CX = 640, CY = 360, SCALE = 100;  // table centre on the stage, pixels per unit

    platform::FrameClock clock;
    std::shared_ptr<UserPreferences> prefs = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    std::shared_ptr<SoundsDouble> sounds = std::make_shared<SoundsDouble>();
    std::shared_ptr<PopupsDouble> popups = std::make_shared<PopupsDouble>();
    std::shared_ptr<ScreensDouble> screens = std::make_shared<ScreensDouble>();
    std::shared_ptr<platform::Stage> stage = platform::Stage::create(1280, 720);
    std::unique_ptr<PoolGame> game;
    std::vector<std::string> events;

    using Customise = std::function<void(PoolGameInitParams&, PoolGameServices&)>;

    explicit MatchHarness(bool tutorial = false, double seed = 0, const Customise& customise = nullptr) {
        prefs->setTutorialModeOn(tutorial);
        prefs->setTapToAim(true);
        PseudoRandom::HACK_SEED = seed;
        PoolGameServices s;
        s.preferences = prefs;
        s.sounds = sounds;
        s.popups = popups;
        s.screens = screens;
        game = std::make_unique<PoolGame>(s, clock);
        PoolGameInitParams params;
        for (auto* p : {&params.player1, &params.player2}) {
            (*p)->userData = std::make_shared<PublicUserDataModel>();
            (*p)->controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
        }
        if (customise) {
            customise(params, s);
            game = std::make_unique<PoolGame>(s, clock);
        }
        game->initialize(params);
        game->world->x = CX;
        game->world->y = CY;
        game->world->setGraphicScaleFactor(SCALE);
        // The touch layer over the table, sized to the stage, as the game screen lays it out.
        game->touchHandler->displayObject()->setSize(1280, 720);
        stage->addChild(game->touchHandler->displayObject());
        for (const char* e : {"onTurnStarted", "onTurnEnded", "matchEnded", "tutorialEnded", "onBallSpotted"})
            game->addEventListener(e, [this, e](platform::Event&) { events.push_back(e); });
        game->startGame();
    }

    PoolRulesLocal& rules() const { return static_cast<PoolRulesLocal&>(*game->rules); }
    Ball& ball(int i) const { return game->ball(i); }
    const PoolGamePhase& phase() const { return game->phase(); }
    bool waitingForPlayer() const { return phase().isAiming() || phase().isPocketSelect(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) clock.advanceTime(FRAME);
    }
    // Runs frames until the next turn waits for its player or the match is
    // over; returns the frames it took (or -1 after `max`).
    int settle(int max = 6000) {
        for (int i = 0; i < max; ++i) {
            clock.advanceTime(FRAME);
            if (phase().isGameOver() || waitingForPlayer()) return i + 1;
        }
        return -1;
    }

    // A finger on the stage at a table point, through the display list.
    void touch(platform::TouchPhase ph, double x, double y) {
        stage->injectTouch(ph, 0, static_cast<float>(CX + x * SCALE), static_cast<float>(CY + y * SCALE));
    }
    // A quick tap at a table point: the cue turns toward it.
    void tapAim(double x, double y) {
        touch(platform::TouchPhase::Began, x, y);
        touch(platform::TouchPhase::Ended, x, y);
    }
    // Drags the cue ball by touch from where it lies to (x, y).
    void dragCueBall(double x, double y) {
        const auto c = ball(0).position();
        touch(platform::TouchPhase::Began, c.x, c.y);
        touch(platform::TouchPhase::Moved, x, y);
        touch(platform::TouchPhase::Ended, x, y);
    }
    // The HUD's power bar: a drag to `power`, then the release.
    void shoot(double power) {
        game->localControl->dispatchEventWith("changePower", power);
        game->localControl->dispatchEventWith("playShot");
    }
    // Aims at a point with a tap (the touch layer takes touches from the next
    // frame on) and shoots; then runs until the next turn waits.
    int tapAndShoot(double x, double y, double power) {
        frames(1);
        tapAim(x, y);
        shoot(power);
        return settle();
    }

    // Puts the listed balls where given and every other ball into a pocket,
    // through the room's snapshot path: the device rules do not hear of it.
    void arrange(const std::map<int, std::pair<double, double>>& where) {
        nlohmann::json bxy = nlohmann::json::array(), bip = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) {
            auto it = where.find(i);
            const double x = it == where.end() ? 0 : it->second.first, y = it == where.end() ? 0 : it->second.second;
            bxy.push_back(std::lround(x * 128));
            bxy.push_back(std::lround(y * 128));
            bip.push_back(it == where.end() ? 1 : 0);
        }
        ASSERT_TRUE(game->updateFromSnapshot({{"bxy", bxy}, {"bip", bip}}));
    }
    // Moves the listed balls where given and parks every other ball in play
    // in the bottom left corner, out of the way of the shots the tests play.
    // Nothing is pocketed or brought back, so the table keeps the balls that
    // the rules hold in play; a listed ball must be one of them.
    void place(const std::map<int, std::pair<double, double>>& where) {
        ASSERT_TRUE(pocketsAgree());
        for (const auto& [i, at] : where) ASSERT_FALSE(ball(i).isInPocket) << "ball " << i << " is pocketed";
        parked.clear();
        auto spot = parkingSpots().begin();
        for (int i = 0; i < 16; ++i) {
            if (ball(i).isInPocket) continue;
            platform::Vec2 at;
            if (auto it = where.find(i); it != where.end()) {
                at.set(it->second.first, it->second.second);
            } else {
                auto clear = [&](const platform::Vec2& p) {
                    for (const auto& [j, w] : where)
                        if (p.distanceTo(platform::Vec2(w.first, w.second)) < 0.35) return false;
                    return true;
                };
                while (spot != parkingSpots().end() && !clear(*spot)) ++spot;
                ASSERT_NE(spot, parkingSpots().end()) << "no parking spot left for ball " << i;
                at = *spot++;
                parked[i] = at;
            }
            ball(i).setPosition(at.x, at.y, false);
            ball(i).sleep();
        }
    }
    // The balls the last `place` parked, where it parked them.
    std::map<int, platform::Vec2> parked;
    // Whether every parked ball still lies where it was parked.
    bool parkedStill() const {
        for (const auto& [i, at] : parked)
            if (ball(i).isInPocket || ball(i).position().distanceTo(at) > 1e-6) return false;
        return true;
    }
    static const std::vector<platform::Vec2>& parkingSpots() {
        static const std::vector<platform::Vec2> spots = [] {
            std::vector<platform::Vec2> v;
            for (double y : {2.1, 1.79, 1.48})
                for (int k = 0; k < 6; ++k) v.emplace_back(-4.45 + 0.31 * k, y);
            return v;
        }();
        return spots;
    }
    // The world and the rules hold the same balls pocketed, and each group's
    // balls left are that group's balls on the table.
    bool pocketsAgree() const {
        for (int i = 0; i < 16; ++i)
            if (ball(i).isInPocket != rules().isBallInPocket(i)) return false;
        for (int p = 0; p < 2; ++p) {
            const auto& group = rules().playerStats(p).groupType;
            if (!group) continue;
            const int from = *group == PoolRulesLocal::BallType::SOLIDS ? 1 : 9;
            std::vector<int> onTable;
            for (int i = from; i < from + 7; ++i)
                if (!ball(i).isInPocket) onTable.push_back(i);
            if (rules().getGroupBallsLeft(p) != onTable) return false;
        }
        return true;
    }
    // The cue ball at (0, 0) and ball i at (0, -1.6), shot straight up into
    // the top middle pocket.
    int pocketStraightUp(int i, double power = 0.45) {
        place({{0, {0, 0}}, {i, {0, -1.6}}});
        const int frames = tapAndShoot(0, -1, power);
        EXPECT_TRUE(parkedStill()) << "the shot on ball " << i << " reached the parked balls";
        return frames;
    }
    int foul() const { return rules().lastFaul() ? rules().lastFaul()->code : -2; }
};

// Captures the error lines of the log while alive.
class ErrorLog {
public:
    std::vector<std::string> lines;
    ErrorLog() {
        Log::setSink([this](const std::string& l) {
            // Error lines start with "3:", or carry it right after the time stamp
            // (a time of day such as 03:05 must not count).
            if (l.rfind("3:", 0) == 0 || l.find("] 3:") != std::string::npos) lines.push_back(l);
        });
    }
    ~ErrorLog() { Log::setSink(nullptr); }
    // Errors other than the one the disabled controller of a two-local-player
    // match writes at every shot of the other side.
    std::vector<std::string> unexpected() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find("Tried to play whot while disabled") == std::string::npos) out.push_back(l);
        return out;
    }
};
