/*
 * Builds a cue card and refreshes it when another cue is shown. build() creates the parts, sets
 * what depends on the language direction, lays everything out and hides the card if it has no cue.
 * updateData swaps name, picture and stats, reveals the card and lays it out again. Subclasses
 * join in through virtual hooks for creating, orienting and placing their parts.
 */
#include "ui/cue/CueComponent.h"

#include <cmath>
#include <string>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
float half(float v) { return std::floor(v / 2); }
} // namespace

// Only stores its arguments. The parts stay null until build() runs, so updateData and
// updateOrientation need it first.
CueComponent::CueComponent(std::optional<CueDataModel> cue, float cardWidth, float cardHeight)
    : cueData(std::move(cue)), cardWidth_(cardWidth), cardHeight_(cardHeight) {}

void CueComponent::build() {
    // Must come first, as the orientation step dereferences the parts made here.
    initializeComponents();
    updateOrientation();
    // Nothing of a cue is shown before there is one.
    if (!cueData) setVisible(false);
}

void CueComponent::initializeComponents() {
    background = UIImages::plate("popup_bg", cardWidth_, cardHeight_);
    background->setPivot(0, 0);
    addChild(background);
    cueName = MyLabel::create(cueData && cueData->name ? *cueData->name : std::string());
    cueName->style(UITheme::TEXT_FORMAT_18);
    cueName->textHorizontalAlign(std::string(uiDirection().alignment));
    cueName->setSize(NAME_WIDTH, NAME_HEIGHT);
    cueName->setTouchable(false);
    cueName->validate();
    addChild(cueName);
    // The picture starts as cue-1 whatever cue was passed; updateData sets the one for the cue's
    // id.
    cue = std::make_shared<CueContainer>(UIImages::texture("cue-1"));
    cue->setTouchable(false);
    addChild(cue);
    stats = CueStatsComponent::create();
    addChild(stats);
}

void CueComponent::updateOrientation() {
    updateComponentsOrientation();
    layout();
}

void CueComponent::updateComponentsOrientation() {
    const auto& d = uiDirection();
    const float R = static_cast<float>(d.RTLneededOffsetValue);
    cueName->textHorizontalAlign(std::string(d.alignment));
    // With R 1 the pivot moves to the right edge, so the x set in layout() means the leading edge
    // in both directions.
    cueName->setPivot(NAME_WIDTH * R, 0);
    stats->setPivot(stats->width() * R, 0);
    cue->setScaleX(static_cast<float>(d.orientation));
    cue->setScaleY(1);
}

void CueComponent::layout() {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue);
    const float W = cardWidth_, H = cardHeight_;
    const float cw = cue->width(), ch = cue->height();
    // For a 200 x 40 picture on a card 500 wide, y is 27 and x is 114 with o 1 and R 0, or 386
    // with o -1 and R 1.
    cue->setPosition((MARGIN + half(cw)) * o + W * R, half(MARGIN) + half(ch));
    stats->setPosition(cue->x() + (half(cw) + 30) * o, cue->y() - half(ch));
    cueName->setX(cue->x() - (half(cw) - 7) * o);
    const float cueBottom = cue->y() + half(ch);
    // Half the space below the picture, so the name's middle lands halfway between the picture's
    // bottom and the card's.
    const float g = std::floor((H - cueBottom) / 2);
    cueName->setY(H - g - half(cueName->height()));
    // Runs once the picture, stats and name are placed, so a subclass can position its parts
    // relative to them.
    setExtraComponentsPositions();
    background->setPosition(0, 0);
    background->setWidth(W);
    background->setHeight(H);
}

void CueComponent::updateData(const CueDataModel& cueData_, const UserCueDataModel& cues) {
    (void)cues;
    cueData = cueData_;
    cueName->setText(cueData_.name ? *cueData_.name : std::string());
    cueName->validate();
    auto& img = cue->cueImage();
    img->setTexture(UIImages::texture("cue-" + std::to_string(cueData_.id)));
    // The size has to follow the new texture before the pivot is centred on it.
    img->readjustSize();
    img->alignPivotToCenter();
    stats->updateData(cueData_);
    setVisible(true);
    layout();
}
