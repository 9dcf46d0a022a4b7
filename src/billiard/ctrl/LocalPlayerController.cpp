#include "billiard/ctrl/LocalPlayerController.h"

#include "billiard/ctrl/ILocalControlSource.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/ctrl/PlayerControlEventDispatcher.h"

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
            if (!w.expired()) setPowerFromNormal(e.dataAs<double>(0.0));
        });
        channel->addEventListener(PlayerControlEvent::PLAY_SHOT, [this, w = life_.watch()](platform::Event&) {
            if (!w.expired()) playShot();
        });
    }
}
