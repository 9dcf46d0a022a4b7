/*
 * Takes a discount code from the player and shows whether a discount is applied. OK hands the
 * typed text to apply_, and any edit calls clear_. The panel does not check the code itself: its
 * owner reports the outcome through updateDiscount or invalidDiscountCode, which keep percentage_,
 * applied_, the tint, the text and the OK button in step.
 */
#include "ui/shop/gold/DiscountPanel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float FIELD_WIDTH = 260, FIELD_HEIGHT = 50, OK_HEIGHT = 58, EDGE = 8, GAP = 10;

// Null when there is no app or no language manager; callers supply their own fallback text.
const Strings* strings() {
    return App::hasInstance() && App::_I_().languages ? &App::_I_().languages->STRINGS() : nullptr;
}
} // namespace

DiscountPanel::DiscountPanel(Apply apply, Clear clear) : apply_(std::move(apply)), clear_(std::move(clear)) {
    bg_ = UIImages::plate("discount-panel-bg", WIDTH, HEIGHT);
    bg_->setTint(PLAIN_TINT);
    addChild(bg_);

    text_ = MyLabel::create(strings() ? strings()->enterYourDiscountCode : std::string());
    text_->style(UITheme::TEXT_FORMAT_30);
    text_->setWidth(TEXT_WIDTH);
    text_->textHorizontalAlign(std::string(uiDirection().alignment));
    text_->setTouchable(false);
    addChild(text_);

    field_ = UIImages::rowPlate("cups_bg", FIELD_WIDTH, FIELD_HEIGHT);
    addChild(field_);

    input_ = CustomTextInput::create();
    input_->setName("discountCode");
    // Codes are Latin letters and digits: left to right in both languages.
    input_->textHorizontalAlign("left");
    input_->setWidth(FIELD_WIDTH - 24);
    input_->style(UITheme::TEXT_FORMAT_30);
    input_->prompt(strings() ? strings()->code : std::string("code"));
    input_->restrict(std::string(RESTRICT));
    input_->maxChars(MAX_CHARS);
    input_->setTouchable(true);
    addChild(input_);
    // Settles the input's size before layout centres it in the field by its height.
    input_->validate();
    input_->addEventListener("change", [this](platform::Event&) { onEdit(); });

    ok_ = MyTextureButton::fromName("ok-btn");
    ok_->setName("discount-ok");
    // Scales the picture to a height of 58, so one of 116 gets a scale of 0.5. The lower limit of
    // 1 avoids a division by zero if the button has no height yet.
    const float scale = OK_HEIGHT / std::max(1.0f, ok_->height());
    ok_->setScale(scale);
    // The field starts empty, so there is nothing to send until the first edit.
    enableOk(false);
    ok_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (apply_) apply_(input_->text());
    });
    addChild(ok_);
    layout();
}

void DiscountPanel::layout() {
    const auto& d = uiDirection();
    // Left-to-right places, mirrored across the panel for right to left.
    const auto place = [&](platform::DisplayObject& o, float x, float w, float y) {
        o.setPosition(d.orientation > 0 ? x : WIDTH - x - w, y);
    };
    const float okW = ok_->width(), okX = WIDTH - EDGE - okW;
    place(*ok_, okX, okW, std::floor((HEIGHT - ok_->height()) / 2));
    const float fieldX = okX - GAP - FIELD_WIDTH, fieldY = std::floor((HEIGHT - FIELD_HEIGHT) / 2);
    place(*field_, fieldX, FIELD_WIDTH, fieldY);
    const float inputW = input_->width();
    place(*input_, fieldX + 12, inputW, fieldY + std::floor((FIELD_HEIGHT - input_->height()) / 2));
    // The text may just have changed, so its height is brought up to date before it is centred.
    text_->validate();
    place(*text_, (WIDTH - TEXT_WIDTH) / 2, TEXT_WIDTH, std::floor((HEIGHT - text_->height()) / 2));
}

void DiscountPanel::enableOk(bool on) {
    ok_->setEnabled(on);
    // The button has no picture of its own for the disabled state.
    ok_->setAlpha(on ? 1.0f : 0.5f);
}

void DiscountPanel::onEdit() {
    // The order matters: if clear_ resets the panel through invalidDiscountCode, that enables OK
    // regardless of the text. Testing the text afterwards keeps OK disabled for an empty field.
    if (clear_) clear_();
    enableOk(!input_->text().empty());
}

std::string DiscountPanel::appliedText(std::int32_t percentage, const std::string& word, bool rightToLeft) {
    const std::string number = std::to_string(percentage) + "% ";
    return rightToLeft ? number + RLM + word + LRM : number + word;
}

std::optional<std::int32_t> DiscountPanel::percentageOf(const nlohmann::json& amt) {
    // A number sent as a string, such as "15", is refused too.
    if (!amt.is_number()) return std::nullopt;
    const double v = amt.get<double>();
    // The range is tested before the fraction is cut: 12.9 gives 12, but 100.5 and -0.5 are
    // refused. It also keeps the conversion to an integer within bounds.
    if (!std::isfinite(v) || v < 0 || v > 100) return std::nullopt;
    return static_cast<std::int32_t>(std::trunc(v));
}

void DiscountPanel::updateDiscount(std::int32_t percentage) {
    percentage_ = percentage;
    applied_ = true;
    bg_->setTint(APPLIED_TINT);
    const bool rtl = App::hasInstance() && App::_I_().languages && App::_I_().languages->isRtlOrientation();
    text_->setText(appliedText(percentage, strings() ? strings()->discount : std::string("discount"), rtl));
    // The applied code cannot be sent again until an edit or invalidDiscountCode enables OK.
    enableOk(false);
    layout();
}

void DiscountPanel::invalidDiscountCode() {
    percentage_ = 0;
    applied_ = false;
    bg_->setTint(PLAIN_TINT);
    // Only the panel's own line changes; the typed code stays in the input so that the player can
    // correct it.
    text_->setText(strings() ? strings()->enterYourDiscountCode : std::string());
    enableOk(true);
    layout();
}

void DiscountPanel::dispose() {
    // The listeners capture this and test these two before calling them, so an event after
    // disposal no longer reaches the owner.
    apply_ = nullptr;
    clear_ = nullptr;
    platform::Container::dispose();
}
