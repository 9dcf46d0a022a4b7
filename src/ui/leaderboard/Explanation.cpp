#include "ui/leaderboard/Explanation.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/leaderboard/LeaderBoardBand.h"

Explanation::Explanation(int position) : position_(position) {
    setName("Explanation");
    setTouchable(false);
    const auto band = LeaderBoardBand::of(position);
    const std::string text =
        App::hasInstance() && App::_I_().languages ? band.explanation(App::_I_().languages->STRINGS()) : std::string();
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;

    text_ = MyLabel::create(text);
    text_->setName("explanationText");
    text_->style(UITheme::TEXT_FORMAT_CHAT_BUBBLE);
    text_->setWordWrap(true);
    text_->setWidth(WRAP);
    text_->textHorizontalAlign(std::string(d.alignment));
    text_->validate();
    w_ = WRAP + PAD_W;
    h_ = std::ceil(text_->height()) + PAD_H;

    holder_ = UIImages::image("chat-holder");
    holder_->setScale9Grid(platform::Rectangle{19, 12, 2, 2});
    holder_->setWidth(w_);
    holder_->setHeight(h_);
    holder_->setLayoutRole(platform::LayoutRole::Backdrop);
    // Upside down, so the tail points up at the row; mirrored for right to left.
    holder_->setScaleY(-holder_->scaleY());
    if (rtl) holder_->setScaleX(-holder_->scaleX());
    // The lower near corner is the origin: the flipped picture hangs from y 0 up to -h.
    holder_->setPosition(rtl ? 0 : 0, 0);
    addChild(holder_);

    // The text sits in the body, clear of the tail (now at the top).
    text_->setPosition(rtl ? -w_ + PAD_W / 2 : PAD_W / 2, -h_ + PAD_H * 0.6f);
    addChild(text_);
}
