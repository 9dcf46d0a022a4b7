/*
 * Keeps an invisible input and the visible labels in step. An edit arrives as the input's change
 * event, goes through refreshLabel, which sets the drawn text and its direction, then through
 * layout, which positions it under the mask, and is finally sent on as the field's own event.
 * Setting the text from code takes the same two steps. The viewer is static and shared, so each
 * field registers its own touch listener on it and must remove that listener before going away.
 */
#include "engine/display/CustomTextInput.h"

#include <cmath>

#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/text/TextLayout.h"

using namespace platform;

std::shared_ptr<Container> CustomTextInput::current_input_viewer;
std::shared_ptr<Quad> CustomTextInput::current_input_viewer_quad;
std::shared_ptr<TextField> CustomTextInput::current_input_viewer_text;

namespace {
// Half, with the fraction dropped.
float half(float v) { return std::floor(v / 2); }
} // namespace

CustomTextInput::CustomTextInput() {
    input_ = MyTextInput::create();
    input_->setAlpha(0);  // it still takes touches and keystrokes
    promptLabel_ = MyLabel::create();
    promptLabel_->setTouchable(false);
    label_ = MyLabel::create();
    label_->setTouchable(false);
    labelMask_ = Quad::create(100, 36);
    labelMask_->setTouchable(false);
    addChild(input_);
    addChild(promptLabel_);
    addChild(label_);
    addChild(labelMask_);
    // The mask is a child of the field, not of the label, so it stays in place while layout slides
    // a long text beneath it.
    label_->setMask(labelMask_);
    promptLabel_->setWidth(100);

    input_->addEventListener("change", [this](Event&) { onChange(); });
    input_->addEventListener("focusIn", [this](Event&) { onFocusIn(); });
    input_->addEventListener("focusOut", [this](Event&) { onFocusOut(); });
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { onAddedToStage(); });
}

// The viewer can outlive a field and its listener captures this, so the listener has to be removed
// here. The weak pointer remembers the viewer that was listened to, which need not be the current
// one after forgetViewer.
CustomTextInput::~CustomTextInput() {
    if (auto v = viewerListened_.lock()) v->removeEventListener(viewerListener_);
}

void CustomTextInput::forgetViewer() {
    if (current_input_viewer) current_input_viewer->removeFromParent();
    current_input_viewer.reset();
    current_input_viewer_quad.reset();
    current_input_viewer_text.reset();
}

// Covers the Hebrew and Arabic blocks with their presentation forms, bounds included: U+05D0
// passes, Latin letters and ASCII digits do not.
bool CustomTextInput::isRtlCharacter(char32_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F) || (c >= 0x0600 && c <= 0x06FF) ||
           (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFD70 && c <= 0xFEFF);
}

void CustomTextInput::onAddedToStage() {
    Stage* s = stage();
    if (!s) return;
    // The first field to arrive sizes the viewer from its stage; later ones reuse it as it is.
    if (!current_input_viewer) {
        const float w = s->stageWidth(), h = s->stageHeight();
        current_input_viewer = Container::create();
        current_input_viewer->setVisible(false);
        current_input_viewer_quad = Quad::create(w, h / 2, 0x000000);
        current_input_viewer_quad->setAlpha(0.8f);
        TextStyle st;
        st.format = TextFormat(0.06f * h, 0xDDDDDD);
        st.align = TextAlign::Center;
        current_input_viewer_text = TextField::create({}, st);
        current_input_viewer_text->setTouchable(false);
        current_input_viewer_text->setWidth(w);
        current_input_viewer_text->setHeight(h / 2);
        current_input_viewer->addChild(current_input_viewer_quad);
        current_input_viewer->addChild(current_input_viewer_text);
        current_input_viewer->setPosition(0, 0);
        s->addChild(current_input_viewer);
    }
    // The flag keeps a field that is added to a stage again from registering twice.
    if (!listensToViewer_) {
        listensToViewer_ = true;
        viewerListened_ = current_input_viewer;
        viewerListener_ = current_input_viewer->addEventListener(DisplayEvents::TOUCH, [this](Event& e) {
            auto* t = TouchEvent::from(e);
            if (t && t->getTouch(current_input_viewer.get(), TouchPhase::Began)) input_->clearFocus();
        });
    }
}

// The children's widths do not include this field's own scale, hence the factor; the absolute
// value keeps a mirrored field's width positive.
float CustomTextInput::width() { return std::max(input_->width(), label_->width()) * std::fabs(scaleX()); }

void CustomTextInput::setWidth(float w) {
    input_->setWidth(w);
    promptLabel_->setWidth(w);
    labelMask_->setSize(w, labelMask_->quadHeight());
    layout();
}

void CustomTextInput::isKeySensitive(bool sensitive) { _isKeySensitive = sensitive; }

void CustomTextInput::restrict(const std::optional<std::string>& pattern) { input_->setRestrict(pattern); }

void CustomTextInput::maxChars(int n) {
    if (n != input_->maxChars()) input_->setMaxChars(n);
}

void CustomTextInput::displayAsPassword(bool password) {
    _displayAsPassword = password;
    input_->setDisplayAsPassword(password);
    refreshLabel(input_->text());
    layout();
}

void CustomTextInput::prompt(const std::string& text) {
    _prompt = text;
    input_->setPrompt(text);
    promptLabel_->setText(text);
    layout();
}

void CustomTextInput::style(const TextFormat& format) {
    label_->style(format);
    layout();
}

void CustomTextInput::promptStyle(const TextFormat& format) {
    promptLabel_->style(format);
    layout();
}

// Only stores the direction; the label moves at the next layout.
void CustomTextInput::textHorizontalAlign(const std::string& align) { isRtl_ = align == "right"; }

std::string CustomTextInput::text() const { return input_->text(); }

void CustomTextInput::text(const std::optional<std::string>& value) {
    input_->setText(value.value_or(""));
    promptLabel_->setVisible(!value || value->empty());
    if (value) refreshLabel(*value);
    layout();
}

void CustomTextInput::validate() {
    input_->validate();
    promptLabel_->validate();
    label_->validate();
}

// Only the first character decides, so a text starting with a digit or a space tests left to right
// even when Hebrew follows.
void CustomTextInput::updateTxtAligment(const std::string& text) {
    if (text.empty()) return;
    const std::u32string t = TextLayout::decodeUtf8(text);
    isTxtRtl_ = !t.empty() && isRtlCharacter(t[0]);
}

void CustomTextInput::refreshLabel(const std::string& text) {
    if (_displayAsPassword)
        label_->setText(std::string(TextInput::utf16Length(TextLayout::decodeUtf8(text)), '*'));
    else
        label_->setText(text);
    // A password field therefore always tests as left to right.
    if (_isKeySensitive) updateTxtAligment(label_->text());
}

// Validates first, since the positions below depend on the measured sizes. With the pivot at
// mid-height, both labels centre on the taller one: a label 30 high and a prompt 36 high both get
// y = 18, and the mask, set to 30 high, gets y = 3, exactly over the label.
void CustomTextInput::layout() {
    label_->validate();
    promptLabel_->validate();
    label_->setPivot(0, label_->height() / 2);
    promptLabel_->setPivot(0, promptLabel_->height() / 2);
    const float maskW = labelMask_->quadWidth();
    labelMask_->setSize(maskW, label_->height());
    const float lw = label_->width();
    // With a mask 100 wide, a label 140 wide goes to x = -40 left to right and to 0 right to left;
    // one 60 wide goes to 0 and to 40.
    if (!isRtl_ && !isTxtRtl_)
        label_->setX(lw < maskW ? 0 : maskW - lw);  // a long text shows its end, on the right
    else
        label_->setX(lw < maskW ? maskW - lw : 0);  // flush right; a long text shows its left end
    const float h = std::max(label_->height(), promptLabel_->height());
    label_->setY(half(h));
    promptLabel_->setY(half(h));
    promptLabel_->setX(0);
    labelMask_->setY(half(h - labelMask_->quadHeight()));
}

void CustomTextInput::onFocusIn() {
    promptLabel_->setVisible(false);
    if (Stage* s = stage()) {
        const Point origin = localToGlobal({0, 0});
        // Strictly below the middle: on a stage 800 high a field at y = 400 does not open the
        // viewer, one at 401 does. The viewer opens empty and is filled by the next change.
        if (origin.y > s->stageHeight() / 2 && current_input_viewer) {
            current_input_viewer->setVisible(true);
            current_input_viewer_text->setText("");
        }
    }
    dispatchEventWith("focusIn");
}

void CustomTextInput::onChange() {
    const std::string t = input_->text();
    promptLabel_->setVisible(t.empty());
    refreshLabel(t);
    layout();
    // The viewer follows every edit of any field, shown or not.
    if (current_input_viewer_text) {
        current_input_viewer_text->setText(label_->text());
        // Centres the text in the quad: heights 300 and 50 give y = 125.
        current_input_viewer_text->setY(half(current_input_viewer_quad->quadHeight() -
                                             current_input_viewer_text->textHeight()));
    }
    dispatchEventWith("change");
}

void CustomTextInput::onFocusOut() {
    if (label_->text().empty()) promptLabel_->setVisible(true);
    if (current_input_viewer) current_input_viewer->setVisible(false);
    dispatchEventWith("focusOut");
}

// Clearing the weak pointer leaves the destructor nothing to remove a second time, and clearing
// the flag lets the field register again if it reaches a stage later.
void CustomTextInput::dispose() {
    if (auto v = viewerListened_.lock()) v->removeEventListener(viewerListener_);
    viewerListened_.reset();
    listensToViewer_ = false;
    Container::dispose();
}
