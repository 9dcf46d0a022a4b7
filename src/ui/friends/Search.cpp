/*
 * Turns typing and button presses into two callbacks: a search after a pause in typing or at once
 * on the button, and a clear as soon as the text is empty. A change cancels the delayed call
 * before it, so at most one is pending. Both search paths disable the button, and the owner has to
 * enable it again when its search ends.
 */
#include "ui/friends/Search.h"

#include <cmath>

#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float INPUT_X = 15, BUTTON_END = 10;
// The input keeps the width it has at the field's first size.
constexpr float INPUT_W = Search::WIDTH - 75;
}

Search::Search(std::function<void()> onSearch, std::function<void()> onClear, const std::string& prompt,
               std::optional<std::string> restrict, int maxChars, platform::FrameClock& clock)
    : onSearch_(std::move(onSearch)), onClear_(std::move(onClear)), clock_(clock) {
    setName("Search");
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setName("popup_bg");
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    input_ = CustomTextInput::create();
    input_->setName("searchInput");
    input_->style(UITheme::TEXT_FORMAT_25);
    input_->promptStyle(UITheme::TEXT_FORMAT_25);
    input_->prompt(prompt);
    input_->restrict(restrict);
    input_->maxChars(maxChars);
    input_->setWidth(INPUT_W);
    input_->addEventListener("change", [this](platform::Event&) { onChange(); });
    addChild(input_);
    button_ = MyTextureButton::fromName("search-btn");
    button_->setName("search-btn");
    button_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { pressed(); });
    addChild(button_);
    layout();
}

std::string Search::text() const { return input_->text(); }
void Search::text(const std::string& value) { input_->text(value); }
void Search::enableBtn(bool enabled) { button_->setEnabled(enabled); }
bool Search::btnEnabled() const { return button_->isEnabled(); }

void Search::setWidth(float w) {
    width_ = w;
    bg_->setWidth(w);
    layout();
}

void Search::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    input_->textHorizontalAlign(std::string(d.alignment));
    input_->validate();
    const float ih = input_->height();
    // Mirrored for right-to-left text. At width 300 a button 50 wide sits at 300 - 10 - 50 = 240,
    // or at 10 when mirrored; the input keeps its width in both cases.
    input_->setPosition(std::floor(rtl ? width_ - INPUT_X - INPUT_W : INPUT_X), std::floor((HEIGHT - ih) / 2));
    button_->validate();
    const float bw = button_->width();
    button_->setPosition(std::floor(rtl ? BUTTON_END : width_ - BUTTON_END - bw),
                         std::floor((HEIGHT - button_->height()) / 2));
}

// Zero means that no call is waiting, so repeated cancelling does nothing.
void Search::cancelPending() {
    if (pending_) clock_.remove(pending_);
    pending_ = 0;
}

void Search::onChange() {
    cancelPending();
    if (input_->text().empty()) {
        if (onClear_) onClear_();
        return;
    }
    // life_ is passed along with the call, and dispose() resets it.
    pending_ = clock_.delayCall([this] { delayedSearch(); }, DELAY, life_);
}

void Search::delayedSearch() {
    pending_ = 0;
    // Counted in characters, not bytes.
    std::size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // adds one. Three characters are ignored silently; four start the search.
    for (unsigned char c : input_->text()) chars += (c & 0xC0) != 0x80;
    if (chars <= 3) return;
    enableBtn(false);
    if (onSearch_) onSearch_();
}

void Search::pressed() {
    enableBtn(false);
    // Without this, the delayed call from the last keystroke would start the same search a second
    // time.
    cancelPending();
    if (onSearch_) onSearch_();
}

void Search::dispose() {
    cancelPending();
    life_.reset();
    // The callbacks may refer to the owner, so they are dropped here; the callers test them before
    // use.
    onSearch_ = nullptr;
    onClear_ = nullptr;
    platform::Container::dispose();
}
