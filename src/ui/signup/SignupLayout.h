#pragma once
#include <cmath>
#include <memory>
#include <string>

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
// A button centred on a frame picture (the guest and skip buttons).
struct FramedButton {
    std::shared_ptr<platform::Container> holder;
    std::shared_ptr<platform::Image> frame;
    MyTextureButtonPtr button;
};
inline FramedButton framedButton(const std::string& frameName, const std::string& buttonName) {
    FramedButton f{platform::Container::create(), UIImages::image(frameName), MyTextureButton::fromName(buttonName)};
    f.button->setName(buttonName);
    f.holder->addChild(f.frame);
    f.holder->addChild(f.button);
    return f;
}
// Mirrors the frame for the direction and centres the button on it.
inline void layoutFramed(const FramedButton& f) {
    const auto& d = uiDirection();
    const float fw = f.frame->width(), fh = f.frame->height();
    f.button->validate();
    f.frame->setScaleX(static_cast<float>(d.orientation));
    f.frame->setX(d.orientation < 0 ? fw : 0);
    f.button->setPosition(std::floor((fw - f.button->width()) / 2), std::floor((fh - f.button->height()) / 2));
}
// The bottom row of a panel W x H: the framed button on the leading side,
// the submit button on the trailing side, both centred on one line.
inline void layoutBottomRow(float W, float H, float side, float bottom, const FramedButton& framed,
                            const MyTextureButtonPtr& submit) {
    layoutFramed(framed);
    submit->validate();
    const float fw = framed.frame->width(), fh = framed.frame->height();
    const float row = std::max(fh, submit->height());
    framed.holder->setPosition(std::floor(leading(W, side, fw)), std::floor(H - bottom - row / 2 - fh / 2));
    submit->setPosition(std::floor(trailing(W, side, submit->width())),
                        std::floor(H - bottom - row / 2 - submit->height() / 2));
}
} // namespace signup_layout
