/*
 * Checks received aiming batches, queues them and replays them frame by frame as this controller's
 * own events. readBatch yields a whole Batch or nothing, onPreShotMovieReceived appends it to the
 * queues in movie_, and the clock's advanceTime drains them through playFrame. Drag start, drag
 * end and shot wait as flags beside the queues. Replay needs the controller enabled; a tick while
 * it is disabled empties everything waiting.
 */
#include "billiard/ctrl/RemotePlayerController.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/MovieChannel_BallDrag.h"
#include "billiard/ctrl/ProtocolKeys.h"
#include "platform/json/JsonParse.h"

namespace {
using nlohmann::json;

bool wholeNumber(const json& v, double lo, double hi, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

// A run-length list of whole numbers: values 0..max, idle runs below 0.
bool readIntegerChannel(const json& v, double max, std::vector<double>& out) {
    if (!v.is_array() || v.size() > RemotePlayerController::MAX_BATCH_ENTRIES) return false;
    for (const auto& e : v) {
        double d = 0;
        if (!wholeNumber(e, -1e9, max, d)) return false;
        out.push_back(d);
    }
    return true;
}

// Reads by sign: a negative entry is an idle run, a positive one opens an x, y pair. In 11.25, 7,
// -2 the ball is at 1.25, -3 and then rests two frames. On failure `out` may hold a part, which
// the caller discards with the batch.
bool readDragChannel(const json& v, std::vector<double>& out) {
    if (!v.is_array() || v.size() > RemotePlayerController::MAX_BATCH_ENTRIES) return false;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = v[i];
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
        const double d = e.get<double>();
        if (d < 0) {
            if (d != std::floor(d) || d < -1e9) return false;
            out.push_back(d);
            continue;
        }
        // A position is a pair of positive numbers.
        if (d == 0 || i + 1 >= n) return false;
        const auto& f = v[i + 1];
        if (!f.is_number() || !std::isfinite(f.get<double>()) || !(f.get<double>() > 0)) return false;
        out.push_back(d);
        out.push_back(f.get<double>());
        // Steps over y, which would otherwise be read as the next x.
        ++i;
    }
    return true;
}

// A missing key gives no value, which later leaves a waiting mark untouched, while an unusable one
// clears `ok`. Nothing here sets `ok` back to true, so one flag covers several reads.
std::optional<bool> readMark(const json& o, const char* key, bool& ok) {
    auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number() && std::isfinite(it->get<double>())) return it->get<double>() > 0;
    ok = false;
    return std::nullopt;
}

// Takes the first entry of a run-length list: a value replaces `value`, an
// idle entry counts one frame down (and goes when it reaches 0).
void step(std::deque<double>& list, int& value) {
    // An empty list keeps `value`, so the last aim holds. With -3, 500 the value holds for three
    // frames and the fourth takes 500.
    if (list.empty()) return;
    double& first = list.front();
    if (first < 0) {
        first += 1;
        if (first >= 0) list.pop_front();
    } else {
        value = static_cast<int>(first);
        list.pop_front();
    }
}
} // namespace

void RemotePlayerController::Movie::drop() {
    endWithShot = beginDrag = endDrag = false;
    angleFrames.clear();
    powerFrames.clear();
    dragFrames.clear();
}

std::optional<RemotePlayerController::Batch> RemotePlayerController::readBatch(std::string_view text) {
    auto o = platform::parseJson(text);
    if (!o) {
        Log::e("RemotePlayerController: the aiming batch is not JSON; dropped");
        return std::nullopt;
    }
    return readBatchObject(*o);
}

// One bad field rejects the batch, so no half-read recording reaches the queues. Absent keys are
// accepted and leave their fields empty.
std::optional<RemotePlayerController::Batch> RemotePlayerController::readBatchObject(const json& o) {
    auto bad = [](const char* key) -> std::optional<Batch> {
        Log::e(std::string("RemotePlayerController: bad \"") + key + "\" in the aiming batch; dropped");
        return std::nullopt;
    };
    if (!o.is_object()) return bad("{}");
    Batch b;
    if (auto it = o.find(ProtocolKeys::ANGLE_FRAMES);
        it != o.end() && !readIntegerChannel(*it, PlayerController::MAX_ANGLE, b.angle))
        return bad(ProtocolKeys::ANGLE_FRAMES);
    if (auto it = o.find(ProtocolKeys::POWER_FRAMES);
        it != o.end() && !readIntegerChannel(*it, PlayerController::MAX_POWER, b.power))
        return bad(ProtocolKeys::POWER_FRAMES);
    if (auto it = o.find(ProtocolKeys::DRAG_FRAMES); it != o.end() && !readDragChannel(*it, b.drag))
        return bad(ProtocolKeys::DRAG_FRAMES);
    bool ok = true;
    b.shot = readMark(o, ProtocolKeys::END_WITH_SHOT, ok);
    b.dragBegan = readMark(o, ProtocolKeys::DRAG_BEGAN, ok);
    b.dragEnded = readMark(o, ProtocolKeys::DRAG_ENDED, ok);
    if (!ok) return bad("shot/db/de");
    if (auto it = o.find(ProtocolKeys::SPIN); it != o.end()) {
        // The range is not checked here, since setSpin clamps it.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !std::isfinite((*it)[0].get<double>()) || !std::isfinite((*it)[1].get<double>()))
            return bad(ProtocolKeys::SPIN);
        b.spin = std::make_pair((*it)[0].get<double>(), (*it)[1].get<double>());
    }
    return b;
}

RemotePlayerController::RemotePlayerController(PoolGame& game) : game_(&game) {
    isLocal = false;
    clock_ = game.frameClock;
    clockHandle_ = clock_->addFunction([this](double dt) { advanceTime(dt); }, life_.watch());
}

RemotePlayerController::~RemotePlayerController() { dispose(); }

void RemotePlayerController::onPreShotMovieReceived(const Batch& b) {
    // The spin is applied on arrival, ahead of frames still queued. An exception from it is
    // logged, so the rest of the batch is still queued.
    if (b.spin) {
        try {
            setSpin(b.spin->first, b.spin->second);
        } catch (const std::exception& e) {
            Log::e(std::string("RemotePlayerController: applying the spin failed: ") + e.what());
        }
    }
    // One overfull queue empties all three, so old frames of one channel do not play against new
    // ones of another. The new batch is still added and waiting marks stay, so a pending shot is
    // kept.
    if (movie_.angleFrames.size() + b.angle.size() > MAX_WAITING_ENTRIES ||
        movie_.powerFrames.size() + b.power.size() > MAX_WAITING_ENTRIES ||
        movie_.dragFrames.size() + b.drag.size() > MAX_WAITING_ENTRIES) {
        Log::e("RemotePlayerController: the replay is too far behind; the aiming waiting is skipped");
        movie_.angleFrames.clear();
        movie_.powerFrames.clear();
        movie_.dragFrames.clear();
    }
    movie_.angleFrames.insert(movie_.angleFrames.end(), b.angle.begin(), b.angle.end());
    movie_.powerFrames.insert(movie_.powerFrames.end(), b.power.begin(), b.power.end());
    movie_.dragFrames.insert(movie_.dragFrames.end(), b.drag.begin(), b.drag.end());
    if (b.shot) movie_.endWithShot = *b.shot;
    if (b.dragBegan) movie_.beginDrag = *b.dragBegan;
    if (b.dragEnded) movie_.endDrag = *b.dragEnded;
}

bool RemotePlayerController::hasUnplayedFrames() const {
    return !movie_.frame.shotPlayed && (!movie_.angleFrames.empty() || !movie_.dragFrames.empty());
}

void RemotePlayerController::onEnabled() {
    // playFrame writes these back every frame, so without the copy the last turn's angle and power
    // would return.
    movie_.frame.angle = selectedAngle();
    movie_.frame.power = selectedPower();
}

void RemotePlayerController::advanceTime(double) {
    if (!enabled()) {
        // Frames found waiting while disabled are dropped rather than kept for a later turn.
        movie_.drop();
        return;
    }
    playFrame();
    // A long queue plays two frames in one tick to catch up. enabled() is asked again because a
    // listener may have disabled the controller during the first.
    if (!movie_.frame.shotPlayed && movie_.longest() > CATCH_UP_ENTRIES && enabled()) playFrame();
}

// Works out the whole frame first and raises events afterwards, in the order drag start, move,
// end, angle, power, shot, so the shot goes off with this frame's position and aim.
void RemotePlayerController::playFrame() {
    MovieFrame& f = movie_.frame;
    f.shotPlayed = false;
    step(movie_.angleFrames, f.angle);
    step(movie_.powerFrames, f.power);
    f.cueBallDragBegan = f.cueBallDragMoved = f.cueBallDragEnded = false;
    if (movie_.beginDrag) {
        f.cueBallDragBegan = true;
        movie_.beginDrag = false;
    }
    auto& drag = movie_.dragFrames;
    if (!drag.empty()) {
        if (drag.front() < 0) {
            drag.front() += 1;
            if (drag.front() >= 0) drag.pop_front();
        } else if (drag.size() >= 2) {
            f.cueBallX = drag[0] - MovieChannel_BallDrag::OFFSET;
            f.cueBallY = drag[1] - MovieChannel_BallDrag::OFFSET;
            f.cueBallDragMoved = true;
            drag.pop_front();
            drag.pop_front();
        } else {
            drag.clear();  // cannot happen with checked batches
        }
    }
    // Tested after the position is taken, so the last move and the end fall in the same frame.
    if (movie_.endDrag && drag.empty()) {
        f.cueBallDragEnded = true;
        movie_.endDrag = false;
    }
    // The shot waits for the whole recording before it, the cue-ball drag
    // included: played earlier, it would start from another spot than the
    // shooter's.
    if (movie_.endWithShot && movie_.angleFrames.empty() && movie_.powerFrames.empty() && drag.empty() &&
        !movie_.beginDrag && !movie_.endDrag) {
        f.shotPlayed = true;
        movie_.endWithShot = false;
    }
    if (f.cueBallDragBegan) ballDragBegin();
    if (f.cueBallDragMoved) {
        // The opponent's drag stays inside this turn's drag area.
        const auto& b = game_->dragger().bounds();
        // std::clamp needs low <= high, so the edges are sorted first.
        const double x = std::clamp(f.cueBallX, std::min(b.left, b.right), std::max(b.left, b.right));
        const double y = std::clamp(f.cueBallY, std::min(b.top, b.bottom), std::max(b.top, b.bottom));
        ballDragMove(x, y);
    }
    if (f.cueBallDragEnded) ballDragEnd();
    setAngle(f.angle);
    setPower(f.power);
    if (f.shotPlayed) playShot();
}

void RemotePlayerController::dispose() {
    // The clock's callback holds `this`, so it has to go before the object does.
    if (clockHandle_ && clock_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    movie_.drop();
    life_.reset();
}
