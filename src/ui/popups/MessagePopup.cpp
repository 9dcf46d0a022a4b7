/*
 * Builds the parts the message dialogs share and offers the steps to arrange them. A derived
 * constructor adds its buttons and then lays out in a fixed order: choose a width from textsWidth,
 * call placeTexts, read buttonsTop, and give the final size to setSize, which stretches the plate.
 */
#include "ui/popups/MessagePopup.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

float MessagePopup::widthLimit(float maxWidth) {
    // Zero or less means no maximum was given. A maximum of 500 leaves 460 for the text; without
    // one, a design width of 1000 leaves 750 - 40 = 710.
    if (maxWidth > 0) return maxWidth - 40;
    return static_cast<float>(0.75 * App::DESIGN_W() - 40);
}

MessagePopup::MessagePopup(const std::string& msg, const std::string& title, float maxWidth,
                           const platform::TextFormat& messageFormat, const std::string& iconName) {
    const float limit = widthLimit(maxWidth);
    // The 10 by 10 size is provisional until setSize runs.
    plate_ = UIImages::plate("popup_bg", 10, 10);
    plate_->setTouchable(false);
    addChild(plate_);

    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->textHorizontalAlign("center");
    title_->setWordWrap(true);
    title_->setMaxWidth(limit);
    addChild(title_);
    // The wrapped width has to be settled before the pivot is taken from it. With the pivot in the
    // middle, placeTexts centres the label by its x alone.
    title_->validate();
    title_->setPivotX(std::floor(title_->width() / 2));

    if (!iconName.empty()) {
        picture_ = UIImages::image(iconName);
        picture_->setPivotX(std::floor(picture_->width() / 2));
        addChild(picture_);
    }

    message_ = MyLabel::create(msg);
    message_->style(messageFormat);
    message_->textHorizontalAlign("center");
    message_->setWordWrap(true);
    message_->setMaxWidth(limit);
    addChild(message_);
    message_->validate();
    message_->setPivotX(std::floor(message_->width() / 2));
}

MyTextureButtonPtr MessagePopup::addButton(const std::string& texture, Callback callback) {
    auto b = MyTextureButton::fromName(texture);
    // Named after its picture, so a test script can tap it.
    b->setName(texture);
    addChild(b);
    buttons_.push_back(b);
    // A button without a callback stores 0, which keeps buttonListeners_ in step with buttons_ for
    // the index loop in dispose.
    buttonListeners_.push_back(callback ? b->addEventListener(platform::Button::TRIGGERED,
                                                              [callback](platform::Event&) { callback(); })
                                        : 0);
    return b;
}

float MessagePopup::textsWidth() { return std::max(title_->width(), message_->width()); }

void MessagePopup::placeTexts(float w) {
    const float cx = std::floor(w / 2);
    title_->setPosition(cx, 20);
    float y = 20 + title_->height() + 20;
    // With a title 30 high and a picture 100 high, the picture stands at 70 and the message at
    // 190; without a picture the message moves up to 70.
    if (picture_) {
        picture_->setPosition(cx, y);
        y += picture_->height() + 20;
    }
    message_->setPosition(cx, y);
}

// Meaningful only after placeTexts, since it builds on the message's y.
float MessagePopup::buttonsTop() const { return message_->y() + message_->height() + 20; }

void MessagePopup::setSize(float w, float h) {
    w_ = w;
    h_ = h;
    plate_->setWidth(w);
    plate_->setHeight(h);
}

void MessagePopup::finish(Callback finishedCallback) {
    // No button can start a second removal during the exit.
    for (auto& b : buttons_) b->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void MessagePopup::dispose() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttonListeners_[i]) buttons_[i]->removeEventListener(buttonListeners_[i]);
    buttonListeners_.clear();
    BasePopup::dispose();
}
