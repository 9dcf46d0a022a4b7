/*
 * Builds a bar of fixed size once, from the back to the front: background, railings, band, title
 * picture and two texts. Later changes go through the text setters, which measure and place the
 * label again when its text differs. `place` depends on the stored bar width and on the labels'
 * style and width, so `create` sets these first.
 */
#include "ui/tournament/TitleBar.h"

#include <algorithm>
#include <stdexcept>

#include "App.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

std::shared_ptr<TitleBar> TitleBar::create(int league) {
    auto t = std::make_shared<TitleBar>();
    t->setName("titleBar");
    const float W = static_cast<float>(App::DESIGN_W());
    t->barWidth_ = W;
    auto bg = platform::Quad::create(W, HEIGHT, 0x05070a);
    bg->setAlpha(0.6f);
    bg->setLayoutRole(platform::LayoutRole::Backdrop);
    t->addChild(bg);

    const float bandLeft = (W - BAND_WIDTH) / 2;
    // Each railing reaches 60 under the band: a bar 1280 wide puts the band at 440 and makes each
    // railing 500 long.
    const float railW = bandLeft + RAILING_UNDER_BAND;
    auto railL = UIImages::plate("title-bar-railing", railW, RAILING_HEIGHT);
    railL->setName("railingLeft");
    railL->setPosition(0, HEIGHT - RAILING_HEIGHT);
    auto railR = UIImages::plate("title-bar-railing", railW, RAILING_HEIGHT);
    railR->setName("railingRight");
    railR->setPosition(W - railW, HEIGHT - RAILING_HEIGHT);
    // Rails along the bar's foot, not frames of what stands above them.
    railL->setLayoutRole(platform::LayoutRole::Apart);
    railR->setLayoutRole(platform::LayoutRole::Apart);
    t->addChild(railL);
    t->addChild(railR);
    auto band = UIImages::plate("title-bar-band", BAND_WIDTH, HEIGHT);
    band->setName("band");
    band->setX(bandLeft);
    band->setLayoutRole(platform::LayoutRole::Backdrop);
    t->addChild(band);
    // The railings run on under the band.
    t->declareOverlap(railL, band);
    t->declareOverlap(railR, band);

    auto title = UIImages::image("tournament-title-" + std::to_string(league));
    title->setName("leagueTitle");
    // Held inside the bar: 20 from its top, at most to its bottom.
    const float h = title->height();
    // A picture 160 high is halved to 80. The scale is set before the width is read below, so the
    // drawn size is what gets centred.
    if (h > HEIGHT - 20) title->setScale((HEIGHT - 20) / h);
    title->setPosition((W - title->width()) / 2, 20);
    t->addChild(title);
    t->declareOverlap(railL, title);
    t->declareOverlap(railR, title);

    // Keeps a text clear of the band: at a bar width of 1280 it is 332 wide and, inset by 105,
    // ends at 437, before the band's 440.
    const float textW = std::max(0.0f, W / 2 - 308);
    for (auto* label : {&t->left_, &t->right_}) {
        *label = MyLabel::create();
        (*label)->style(UITheme::TEXT_FORMAT_GREEN_25);
        (*label)->setWordWrap(true);
        (*label)->setWidth(textW);
        t->addChild(*label);
    }
    t->left_->setName("textLeft");
    t->right_->setName("textRight");
    t->place(t->left_, true);
    t->place(t->right_, false);
    t->setTouchable(false);
    return t;
}

void TitleBar::setTextLeft(const std::string& text) {
    if (text == left_->text()) return;
    left_->setText(text);
    place(left_, true);
}

void TitleBar::setTextRight(const std::string& text) {
    if (text == right_->text()) return;
    right_->setText(text);
    place(right_, false);
}

// The leading text goes left, or right when the direction is right to left; the trailing one takes
// the other side.
void TitleBar::place(const MyLabelPtr& label, bool leading) {
    const bool rtl = uiDirection().orientation < 0;
    const bool atLeft = leading != rtl;
    label->textHorizontalAlign(atLeft ? "left" : "right");
    // A text that wraps to more lines than the bar holds is drawn smaller.
    label->setScale(1);
    // Measured at full scale, since an earlier shrink would otherwise distort the height.
    label->validate();
    // Twice the room from the text's centre to 2 above the railing: 2 * (100 - 8 - 2 - 55) = 70. A
    // text 140 high is thus drawn at half size.
    const float fits = 2 * (HEIGHT - RAILING_HEIGHT - 2 - TEXT_CENTRE_Y);
    if (label->height() > fits) label->setScale(fits / label->height());
    // Read after scaling, so a shrunken text still keeps its inset at the right edge and its
    // centre line.
    const float w = label->width(), h = label->height();
    label->setPosition(atLeft ? TEXT_INSET : barWidth_ - TEXT_INSET - w, TEXT_CENTRE_Y - h / 2);
}

// The children were laid out for one size in `create`, so both setters refuse a new one.
void TitleBar::setWidth(float) { throw std::logic_error(NOT_ALLOWED); }
void TitleBar::setHeight(float) { throw std::logic_error(NOT_ALLOWED); }
