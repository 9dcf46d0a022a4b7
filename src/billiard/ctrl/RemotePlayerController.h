#pragma once
#include <deque>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "billiard/ctrl/PlayerController.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/LifeToken.h"

class PoolGame;

// The controller of the player on the other phone: plays the recorded aiming
// that arrives in batches back frame by frame and drives the match through
// the same controller events as a local player. A replay that falls behind
// catches up at double speed.
class RemotePlayerController : public PlayerController {
public:
    // More entries than this waiting in one list after a frame: a second frame
    // is played in the same rendered frame.
    static constexpr std::size_t CATCH_UP_ENTRIES = 15;
    // A batch covers at most 60 frames, so an honest one holds a few hundred
    // entries a channel; a longer one is refused.
    static constexpr std::size_t MAX_BATCH_ENTRIES = 1024;
    // What may wait in one list: about a minute of aiming that changed every
    // frame. A batch that would go beyond it skips what was waiting (the
    // channels carry values, not changes, so the replay goes on from there).
    static constexpr std::size_t MAX_WAITING_ENTRIES = 4096;

    struct MovieFrame {
        int angle = 0;
        int power = 0;
        bool shotPlayed = false;
        double cueBallX = 0, cueBallY = 0;
        bool cueBallDragBegan = false, cueBallDragMoved = false, cueBallDragEnded = false;
    };
    // What is waiting to be played.
    struct Movie {
        bool endWithShot = false, beginDrag = false, endDrag = false;
        std::deque<double> angleFrames, powerFrames, dragFrames;
        MovieFrame frame;
        std::size_t longest() const { return std::max({angleFrames.size(), powerFrames.size(), dragFrames.size()}); }
        void drop();
    };

    // A batch as it came: checked and ready to append.
    struct Batch {
        std::vector<double> angle, power, drag;
        std::optional<bool> shot, dragBegan, dragEnded;
        std::optional<std::pair<double, double>> spin;
    };
    // Reads one batch. Angle entries are whole numbers up to 9999, power up
    // to 999, idle runs negative whole numbers; drag positions come in pairs
    // of finite positive numbers; the spin is two finite numbers; no channel
    // holds more than MAX_BATCH_ENTRIES. Anything else is logged and gives
    // none.
    static std::optional<Batch> readBatch(std::string_view text);
    static std::optional<Batch> readBatchObject(const nlohmann::json& o);

    explicit RemotePlayerController(PoolGame& game);
    ~RemotePlayerController() override;

    void onPreShotMovieReceived(const Batch& batch);
    bool hasUnplayedFrames() const;
    void advanceTime(double deltaTime);
    void dispose() override;

    const Movie& movie() const { return movie_; }

protected:
    void onEnabled() override;

private:
    void playFrame();

    PoolGame* game_;
    Movie movie_;
    platform::FrameClock* clock_ = nullptr;
    platform::ClockHandle clockHandle_ = 0;
    platform::LifeToken life_;
};
