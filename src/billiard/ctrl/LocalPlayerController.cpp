#include "billiard/ctrl/LocalPlayerController.h"

#include <any>
#include <cmath>

#include "billiard/ctrl/ILocalControlSource.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/ctrl/PlayerControlEventDispatcher.h"

namespace {
// The power bar posts a number; any arithmetic kind is taken, anything else is no power.
double numberOf(const std::any& v) {
    if (const auto* d = std::any_cast<double>(&v)) return *d;
    if (const auto* f = std::any_cast<float>(&v)) return *f;
    if (const auto* i = std::any_cast<int>(&v)) return *i;
    return NAN;
}
} // namespace

void LocalPlayerController::onEnabled() {
    if (auto* touch = source_.touchLayer()) {
        // Re-pointed at every enable, so the layer drives the controller enabled last.
        touch->setAimDraggerCallbacks([this](double radians) { setAngleFromRadians(radians); });
        touch->setBallDraggerCallbacks([this] { ballDragBegin(); }, [this](double x, double y) { ballDragMove(x, y); },
                                       [this] { ballDragEnd(); });
    }
    auto* channel = source_.controlChannel();
    if (channel && channel != listenedChannel_) {
        listenedChannel_ = channel;
        channel->addEventListener(PlayerControlEvent::CHANGE_POWER, [this, w = life_.watch()](platform::Event& e) {
            if (!w.expired()) setPowerFromNormal(numberOf(e.data()));
        });
        channel->addEventListener(PlayerControlEvent::PLAY_SHOT, [this, w = life_.watch()](platform::Event&) {
            if (!w.expired()) playShot();
        });
    }
}
