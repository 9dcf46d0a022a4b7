#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "App.h"
#include "data/remote/ServerUtils.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/UIImages.h"

// Placement in a container of width W for the current direction: the left
// edge of a part of width w standing d units from the leading (or trailing)
// side.
namespace signup_layout {
inline float leading(float W, float d, float w) {
    return uiDirection().RTLneededOffsetValue ? W - d - w : d;
}
inline float trailing(float W, float d, float w) {
    return uiDirection().RTLneededOffsetValue ? d : W - d - w;
}
// Runs `build` on the view the first time it reaches the stage (never after
// it is gone); answers the listener's handle.
template <class T>
platform::ListenerHandle buildOnFirstStage(const std::shared_ptr<T>& view, void (T::*build)(), bool T::*built) {
    std::weak_ptr<platform::DisplayObject> weak = view;
    return view->addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [weak, build, built](platform::Event&) {
        auto self = std::static_pointer_cast<T>(weak.lock());
        if (self && !((*self).*built)) ((*self).*build)();
    });
}
// A network failure of a form's request: the shared retry dialog, whose OK
// runs `again` on the form while it lives and whose cancel asks whether to quit.
template <class T>
void offerRetry(const ServerError& error, const std::shared_ptr<T>& form, void (T::*again)()) {
    std::weak_ptr<platform::DisplayObject> weak = form;
    ServerUtils::handleNetworkError(
        error,
        [weak, again] {
            auto self = std::static_pointer_cast<T>(weak.lock());
            if (self && !self->isDisposed()) ((*self).*again)();
        },
        [] { App::_I_().exitAlert(); });
}
// A button centred on a frame plate stretched around it (the guest and
// skip buttons).
struct FramedButton {
    std::shared_ptr<platform::Container> holder;
    std::shared_ptr<platform::Image> frame;
    MyTextureButtonPtr button;
};
inline constexpr float FRAME_PADDING = 7;
inline FramedButton framedButton(const std::string& frameName, const std::string& buttonName) {
    auto button = MyTextureButton::fromName(buttonName);
    button->setName(buttonName);
    button->validate();
    auto frame = UIImages::plate(frameName, button->width() + 2 * FRAME_PADDING, button->height() + 2 * FRAME_PADDING);
    frame->setTouchable(false);
    FramedButton f{platform::Container::create(), frame, button};
    f.holder->addChild(f.frame);
    f.holder->addChild(f.button);
    f.button->setPosition(FRAME_PADDING, FRAME_PADDING);
    return f;
}
// The bottom row of a panel W x H: the framed button on the leading side,
// the submit button on the trailing side, both centred on one line.
inline void layoutBottomRow(float W, float H, float side, float bottom, const FramedButton& framed,
                            const MyTextureButtonPtr& submit) {
    submit->validate();
    const float fw = framed.frame->width(), fh = framed.frame->height();
    const float row = std::max(fh, submit->height());
    framed.holder->setPosition(std::floor(leading(W, side, fw)), std::floor(H - bottom - row / 2 - fh / 2));
    submit->setPosition(std::floor(trailing(W, side, submit->width())),
                        std::floor(H - bottom - row / 2 - submit->height() / 2));
}
} // namespace signup_layout
