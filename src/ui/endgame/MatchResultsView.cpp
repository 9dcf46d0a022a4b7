/*
 * Builds the result panel in the constructor, then playEnterAnimation() hides the parts and brings
 * them in by turns: picture, glows, experience, cups. The parts take no touches themselves. The
 * cups come last, and their tween alone carries the finish callback, so the entry counts as done
 * only when they have settled. The tweens run on the children rather than on the view, which is
 * why dispose() has to clear them one by one.
 */
#include "ui/endgame/MatchResultsView.h"

#include <cmath>
#include <cstdlib>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

namespace {
// The experience line starts at 265 and rises 57 units to its resting place at 208.
constexpr float XP_TOP_START = 265, XP_TOP = 208;
} // namespace

// The sign comes from isWinner alone, so the input may have either sign: 12 and -12 both give
// "-12" after a loss.
std::string MatchResultsView::cupsText(bool isWinner, int cups) {
    cups = std::abs(cups);
    if (isWinner) return "+" + std::to_string(cups);
    return cups == 0 ? "0" : "-" + std::to_string(cups);
}

MatchResultsView::MatchResultsView(bool isWinner, int xp, int cups) : isWinner_(isWinner) {
    listenForBackPress = false;
    modalStlye = Modal{0x000000, 0.2};
    statusGlow_ = UIImages::image("endgame-glow");
    statusGlow_->alignPivotToCenter();
    // Only a win is tinted; after a loss the glow keeps the picture's own colours.
    if (isWinner) statusGlow_->setTint(0x00FF00);
    // 291 is half of WIDTH, the middle line for the glows, the picture and the cups.
    statusGlow_->setPosition(291, 120);
    statusGlow_->setTouchable(false);
    // The glow lights whatever stands around the result.
    statusGlow_->setLayoutRole(platform::LayoutRole::Over);
    addChild(statusGlow_);
    statusGlow2_ = UIImages::image("endgame-glow");
    statusGlow2_->alignPivotToCenter();
    statusGlow2_->setBlendMode(platform::BlendMode::Add);
    statusGlow2_->setPosition(291, 120);
    statusGlow2_->setTouchable(false);
    addChild(statusGlow2_);
    statusImg_ = UIImages::image(isWinner ? "winner" : "loser");
    statusImg_->setName(isWinner ? "winner" : "loser");
    statusImg_->alignPivotToCenter();
    statusImg_->setPosition(291, isWinner ? 95 : 105);
    statusImg_->setTouchable(false);
    addChild(statusImg_);
    // The fallback word lets the text be made without an App.
    const std::string xpWord = App::hasInstance() ? App::_I_().languages->STRINGS().XP : "XP";
    xpLabel_ = MyLabel::create("+" + std::to_string(xp) + xpWord);
    xpLabel_->style(UITheme::TEXT_FORMAT_GREEN);
    xpLabel_->textHorizontalAlign("center");
    xpLabel_->setWidth(WIDTH);
    xpLabel_->setTouchable(false);
    xpLabel_->validate();
    xpLabel_->setPosition(0, XP_TOP_START);
    addChild(xpLabel_);
    cupsComponent_ = CupsComponent::create(cupsText(isWinner, cups));
    cupsComponent_->setTextFormat(isWinner ? UITheme::TEXT_FORMAT_GREEN : UITheme::TEXT_FORMAT_RED);
    // The bounds are taken in the component's own space, as its content need not start at 0. With
    // x -10 and width 100 the pivot is 40, the true middle, so it scales from its centre.
    const auto b = cupsComponent_->getBounds(cupsComponent_.get());
    cupsComponent_->setPivot(b.x + b.width / 2, b.y + b.height / 2);
    // Puts the lower edge at the bottom of the panel: a height of 60 gives 417 - 30 = 387.
    cupsComponent_->setPosition(291, HEIGHT - std::floor(b.height / 2));
    cupsComponent_->setTouchable(false);
    addChild(cupsComponent_);
}

void MatchResultsView::addedToStage() {
    BasePopup::addedToStage();
    // Plays on each entry to the stage, with no first-time check.
    if (App::hasInstance() && App::_I_().sounds) {
        if (isWinner_) App::_I_().sounds->playWin();
        else App::_I_().sounds->playLose();
    }
}

void MatchResultsView::playEnterAnimation(Callback finishCallback) {
    // The pivot is (291, 208), so the position below places the panel's middle, not its corner, at
    // the centre of the design area.
    setPivot(std::floor(WIDTH / 2), std::floor(HEIGHT / 2));
    setPosition(std::floor(static_cast<float>(App::DESIGN_W()) / 2), std::floor(App::DESIGH_H / 2.f));
    // The parts are hidden at once because most of the tweens start late; without this they would
    // stand there in full until their delay had passed.
    statusGlow_->setScale(0);
    statusGlow2_->setScale(0);
    statusImg_->setScale(0);
    cupsComponent_->setScale(0);
    xpLabel_->setAlpha(0);
    xpLabel_->setY(XP_TOP_START);
    using platform::Transitions;
    // The picture runs from 0 to 0.7 seconds, the glows from 0.2 to 0.4, the experience from 1 to
    // 1.3.
    UITween::to(statusGlow_, 0.2, Transitions::LINEAR, UITween::Prop::Scale, 1)->setDelay(0.2);
    UITween::to(statusGlow2_, 0.2, Transitions::LINEAR, UITween::Prop::Scale, 0.8)->setDelay(0.2);
    UITween::to(statusImg_, 0.7, Transitions::EASE_IN_OUT_ELASTIC, UITween::Prop::Scale, 1);
    UITween::to(xpLabel_, 0.3, Transitions::EASE_OUT_BACK, UITween::Prop::Y, XP_TOP)->setDelay(1);
    UITween::to(xpLabel_, 0.3, Transitions::EASE_OUT_BACK, UITween::Prop::Alpha, 1)->setDelay(1);
    // Starts at 1.7 and takes 0.7, which ends at 2.4, the value of ENTRY_TIME. A change to either
    // number has to be carried over there.
    UITween::to(cupsComponent_, 0.7, Transitions::EASE_IN_OUT_ELASTIC, UITween::Prop::Scale, 1)
        ->setDelay(1.7)
        .onComplete(std::move(finishCallback));
}

void MatchResultsView::dispose() {
    auto& clock = platform::FrameClock::main();
    // A part that gets a tween in playEnterAnimation() belongs in this list too. The casts give
    // the list a single element type.
    for (const platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(statusGlow_.get()),
                                             static_cast<platform::DisplayObject*>(statusGlow2_.get()),
                                             static_cast<platform::DisplayObject*>(statusImg_.get()),
                                             static_cast<platform::DisplayObject*>(xpLabel_.get()),
                                             static_cast<platform::DisplayObject*>(cupsComponent_.get())})
        clock.removeTweens(o);
    BasePopup::dispose();
}
