#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "billiard/ctrl/MovieChannel_BallDrag.h"
#include "billiard/ctrl/MovieChannel_Integer.h"
#include "billiard/ctrl/PlayerControlListeners.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/LifeToken.h"

class PlayerController;
class PoolGame;
class RemoteMessenger;

// Records, frame by frame, what the local player's controller does while the
// player aims, and sends it in run-length batches through the messenger: at
// most one batch per 60 frames, plus one at each drag start, drag end and
// the shot.
class PlayerControlReporter {
public:
    static constexpr int FRAMES_PER_BATCH = 60;

    // The batch being recorded.
    struct Movie {
        bool endWithShot = false;
        double spinX = 0, spinY = 0;
        int frames = 0;
        MovieChannel_Integer angle;
        MovieChannel_Integer power;
        MovieChannel_BallDrag drag;
        nlohmann::json json;

        bool hasAnything() const {
            return endWithShot || !angle.list.empty() || !power.list.empty() || !drag.list.empty();
        }
        // Writes the batch's JSON object (pending idle runs closed first).
        const nlohmann::json& write();
        // Empties the batch; the spin and the channels' last values stay.
        void clear();
    };

    PlayerControlReporter() = default;
    ~PlayerControlReporter();
    PlayerControlReporter(const PlayerControlReporter&) = delete;
    PlayerControlReporter& operator=(const PlayerControlReporter&) = delete;

    void initialize(PoolGame& context, RemoteMessenger& msgr);
    // Follows `ctrl` (or none); the batch recorded so far stays.
    void listenTo(PlayerController* ctrl);
    void setSpin(double x, double y);
    void advanceTime(double deltaTime);
    void dispose();

    const Movie& movie() const { return movie_; }
    PlayerController* followed() const { return ctrl_; }
    bool isDraggingBall() const { return isDraggingBall_; }

private:
    void onDragBegin();
    void onDragEnd();
    void onShot();
    void sendBatch();

    PoolGame* context_ = nullptr;
    RemoteMessenger* msgr_ = nullptr;
    PlayerController* ctrl_ = nullptr;
    PlayerControlListeners listeners_;
    bool isDraggingBall_ = false;
    Movie movie_;
    platform::FrameClock* clock_ = nullptr;
    platform::ClockHandle clockHandle_ = 0;
    platform::LifeToken life_;
};
