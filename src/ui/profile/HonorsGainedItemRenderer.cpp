#include "ui/profile/HonorsGainedItemRenderer.h"

#include <cmath>
#include <string>

#include "App.h"
#include "global/Config.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

HonorsGainedItemRenderer::HonorsGainedItemRenderer() {
    picture_ = UIImages::image("honor-1");
    picture_->setTouchable(false);
    addChild(picture_);
    badge_ = UIImages::plate("honor-badge", HonorsGainedItemRenderer::BADGE_EXTRA, 30);
    // Not a frame: the picture reaches out of it.
    badge_->setLayoutRole(platform::LayoutRole::Apart);
    badge_->setTouchable(false);
    count_ = MyLabel::create();
    count_->style(UITheme::TEXT_FORMAT_LEVEL);
    count_->setTouchable(false);
    addChild(badge_);
    addChild(count_);
    // The count badge sits on the picture's corner, the count on the badge.
    declareOverlap(badge_, picture_);
    declareOverlap(count_, picture_);
    declareOverlap(count_, badge_);
    badge_->setVisible(false);
    count_->setVisible(false);
    touch_ = addTouchEndListener(*this, [this] {
        platform::Event e(TAPPED);
        dispatchEvent(e);
    });
}

const MyHonorDataModel* HonorsGainedItemRenderer::honor() const { return std::any_cast<MyHonorDataModel>(&data()); }

void HonorsGainedItemRenderer::commitData() {
    const MyHonorDataModel* h = honor();
    if (!h) return;
    std::shared_ptr<const HonorDataModel> known;
    if (App::hasInstance() && App::_I_().config) known = App::_I_().config->getHonorById(h->id);
    // An honor the catalogue lacks keeps its own picture, if there is one.
    const std::int32_t pictureId = known ? known->textureID : h->id;
    picture_->setTexture(UIImages::texture("honor-" + std::to_string(pictureId)));
    picture_->readjustSize();
    picture_->setPosition(PICTURE_INSET, 0);
    const float pw = picture_->width(), ph = picture_->height();
    const float tileW = pw + 2 * PICTURE_INSET;
    setSize(tileW, ph);
    const bool ltr = uiDirection().orientation > 0;
    // The grid is mirrored in right to left; the tile turns itself back.
    setScaleX(ltr ? 1.f : -1.f);
    setPivotX(ltr ? 0 : tileW);
    const bool many = h->count > 1;
    badge_->setVisible(many);
    count_->setVisible(many);
    if (!many) return;
    count_->setText(std::to_string(h->count));
    count_->validate();
    const float bw = count_->width() + BADGE_EXTRA;
    const float bh = badge_->texture() ? static_cast<float>(badge_->texture()->height()) : 30;
    badge_->setWidth(bw);
    badge_->setHeight(bh);
    badge_->setPosition(ltr ? tileW - bw : 0, ph - bh);
    count_->setPosition(badge_->x() + COUNT_INSET, badge_->y() + std::floor((bh - count_->height()) / 2));
}
