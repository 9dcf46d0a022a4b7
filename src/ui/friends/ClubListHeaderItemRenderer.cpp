/*
 * Fills a list row with a group title and, when the data has one, a cost at the opposite edge. The
 * constructor builds both parts once; commitData() then sets text, visibility and position anew
 * for each data item, so a reused row keeps nothing of its former group.
 */
#include "ui/friends/ClubListHeaderItemRenderer.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float EDGE = 20;
}

ClubListHeaderItemRenderer::ClubListHeaderItemRenderer() {
    setName("ClubListHeaderItemRenderer");
    title_ = MyLabel::create();
    title_->setName("title");
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setWidth(TITLE_W);
    title_->setHeight(TITLE_H);
    title_->setTouchable(false);
    addChild(title_);
    const std::string costText = App::hasInstance() ? App::_I_().languages->STRINGS().cost : std::string("Cost");
    cost_ = std::make_shared<RechargeCostComponent>(costText, UITheme::TEXT_FORMAT_30);
    cost_->setName("cost");
    cost_->setTouchable(false);
    addChild(cost_);
    setSize(TITLE_W + 2 * EDGE, TITLE_H);
}

std::string ClubListHeaderItemRenderer::titleText(const ClubListHeaderData& data, bool rightToLeft) {
    // With the title "Friends" and "3/20" used, the result is "Friends 3/20" left to right and
    // "3/20 Friends" right to left.
    if (!data.used) return data.title;
    return rightToLeft ? *data.used + " " + data.title : data.title + " " + *data.used;
}

void ClubListHeaderItemRenderer::commitData() {
    // The pointer form of any_cast gives null, not an exception, when the row holds no data or
    // another type; the row then stays as it was.
    const auto* data = std::any_cast<ClubListHeaderData>(&this->data());
    if (!data) return;
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    const float w = TITLE_W + 2 * EDGE;
    title_->setText(titleText(*data, rtl));
    // An absent hasFr marks a group to which the question does not apply; only a value that is
    // present and false centres the title and hides the cost.
    const bool alone = data->hasFr && !*data->hasFr;
    title_->textHorizontalAlign(alone ? "center" : std::string(d.alignment));
    title_->validate();
    title_->setPosition(EDGE, 0);
    cost_->setVisible(data->cost.has_value() && !alone);
    if (cost_->visible()) {
        cost_->value(std::to_string(*data->cost));
        cost_->updateOrientation();
        const float cw = cost_->width();
        // The row is 893 + 2 * 20 = 933 wide, so a cost 100 wide stands at 813 left to right and
        // at 20 right to left.
        cost_->setPosition(std::floor(rtl ? EDGE : w - EDGE - cw), 0);
    }
    setSize(w, TITLE_H);
}
