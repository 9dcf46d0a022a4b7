/*
 * Samples the followed controller on each clock frame and hands the result to the messenger in
 * batches. Angle, power and, during a drag, the cue ball's position collect in one shared Movie,
 * while drag and shot events add forced entries and cut the batches. sendBatch writes that Movie
 * out and then empties it. initialize has to run before listenTo, because it fills the listeners
 * that listenTo hooks and a null one is skipped.
 */
#include "billiard/ctrl/PlayerControlReporter.h"

#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/ctrl/ProtocolKeys.h"
#include "billiard/multi/RemoteMessenger.h"
#include "billiard/world/ball/Ball.h"

// Call once per batch, with clear after it: closeBatch leaves the idle count standing, so a second
// write would append the same run again. A new angle of 5 held for three frames goes out as 5, -2.
const nlohmann::json& PlayerControlReporter::Movie::write() {
    angle.closeBatch();
    power.closeBatch();
    json = nlohmann::json::object();
    if (!angle.list.empty()) json[ProtocolKeys::ANGLE_FRAMES] = angle.list;
    if (!power.list.empty()) json[ProtocolKeys::POWER_FRAMES] = power.list;
    if (!drag.list.empty()) json[ProtocolKeys::DRAG_FRAMES] = drag.list;
    if (endWithShot) json[ProtocolKeys::END_WITH_SHOT] = 1;
    if (drag.began) json[ProtocolKeys::DRAG_BEGAN] = 1;
    if (drag.ended) json[ProtocolKeys::DRAG_ENDED] = 1;
    // The spin rides on each batch but does not count in hasAnything, so a new spin alone sends
    // nothing.
    json[ProtocolKeys::SPIN] = {spinX, spinY};
    return json;
}

void PlayerControlReporter::Movie::clear() {
    endWithShot = false;
    angle.clear();
    power.clear();
    drag.clear();
    frames = 0;
}

PlayerControlReporter::~PlayerControlReporter() { dispose(); }

void PlayerControlReporter::initialize(PoolGame& context, RemoteMessenger& msgr) {
    context_ = &context;
    msgr_ = &msgr;
    listeners_.onBallDragBegin = [this](platform::Event&) { onDragBegin(); };
    listeners_.onBallDragEnd = [this](platform::Event&) { onDragEnd(); };
    listeners_.onPlayShot = [this](platform::Event&) { onShot(); };
    clock_ = context.frameClock;
    clockHandle_ = clock_->addFunction([this](double dt) { advanceTime(dt); }, life_.watch());
}

void PlayerControlReporter::listenTo(PlayerController* ctrl) {
    if (ctrl_) ctrl_->removeListeners(listeners_);
    ctrl_ = ctrl;
    if (ctrl_) ctrl_->addListeners(listeners_);
}

void PlayerControlReporter::setSpin(double x, double y) {
    movie_.spinX = x;
    movie_.spinY = y;
}

void PlayerControlReporter::advanceTime(double) {
    if (!ctrl_ || !context_ || !context_->cueBall) return;
    const Ball& cue = *context_->cueBall;
    if (ctrl_->enabled()) {
        ++movie_.frames;
        movie_.angle.add(ctrl_->selectedAngle());
        movie_.power.add(ctrl_->selectedPower());
        if (isDraggingBall_) movie_.drag.add(cue.x(), cue.y());
        if (movie_.frames >= FRAMES_PER_BATCH) sendBatch();
    } else {
        // Disabled in mid-drag: the end is recorded here, since ballDragEnd raises no event on a
        // disabled controller.
        if (isDraggingBall_) {
            movie_.drag.add(cue.x(), cue.y(), true);
            movie_.drag.ended = true;
            isDraggingBall_ = false;
        }
        if (movie_.hasAnything()) sendBatch();
    }
}

void PlayerControlReporter::onDragBegin() {
    if (!context_ || !context_->cueBall) return;
    // Earlier frames go out first, so the start mark and the drag's first position open a fresh
    // batch.
    sendBatch();
    movie_.drag.add(context_->cueBall->x(), context_->cueBall->y(), true);
    movie_.drag.began = true;
    isDraggingBall_ = true;
}

void PlayerControlReporter::onDragEnd() {
    if (!context_ || !context_->cueBall) return;
    movie_.drag.add(context_->cueBall->x(), context_->cueBall->y(), true);
    movie_.drag.ended = true;
    isDraggingBall_ = false;
    sendBatch();
    if (msgr_) msgr_->sendWorldUpdate();
}

void PlayerControlReporter::onShot() {
    if (!ctrl_) return;
    // Forced, so the shot's batch carries both values even when unchanged. The power still reads
    // as shot, because playShot zeroes it after its listeners.
    movie_.angle.add(ctrl_->selectedAngle(), true);
    movie_.power.add(ctrl_->selectedPower(), true);
    movie_.endWithShot = true;
    sendBatch();
}

void PlayerControlReporter::sendBatch() {
    if (movie_.hasAnything() && msgr_) {
        const bool shot = movie_.endWithShot;
        msgr_->send_PreShotMovie(movie_.write().dump(), shot);
    }
    movie_.clear();
}

void PlayerControlReporter::dispose() {
    if (clockHandle_ && clock_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    listenTo(nullptr);
    listeners_.purge();
    msgr_ = nullptr;
    context_ = nullptr;
    life_.reset();
}
