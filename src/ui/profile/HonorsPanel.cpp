/*
 * Shows earned honors as a grid of tiles under a title and opens a bubble with the text of a
 * tapped one. setHonors fills the grid, whose factory wires each tile's TAPPED event to
 * showInformation. That looks the honor up in the config, adds the bubble to the panel's parent
 * and listens on the stage for the next touch, which calls removeInformation. Bubble and listener
 * live outside the panel, so dispose takes them down first; the life_ token stops late callbacks
 * from using a destroyed panel.
 */
#include "ui/profile/HonorsPanel.h"

#include <cmath>

#include "App.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/profile/HonorsGainedItemRenderer.h"

HonorsPanel::HonorsPanel() {
    setName("honorsPanel");
    plate_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    addChild(plate_);
    title_ = MyLabel::create(App::hasInstance() && App::_I_().languages ? App::_I_().languages->STRINGS().honorsGained
                                                                          : std::string("Honors"));
    title_->setName("honorsGained");
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setTouchable(false);
    addChild(title_);

    auto probe = UIImages::texture("honor-1");
    const float tileW = (probe ? static_cast<float>(probe->width()) : 80) + 2 * HonorsGainedItemRenderer::PICTURE_INSET;
    const float tileH = probe ? static_cast<float>(probe->height()) : 80;
    grid_ = platform::List::create();
    grid_->setName("honorsGrid");
    grid_->setListLayout(platform::ListLayout::Tiled);
    grid_->setColumnCount(COLUMNS);
    grid_->setItemSize(tileW, tileH);
    grid_->setGap(TILE_GAP_Y);
    grid_->setTileGap(TILE_GAP_X);
    grid_->setSelectable(false);
    grid_->setScrollsHorizontally(false);
    // Room for exactly four tiles and three gaps: the 80 used without a texture makes a tile 80 +
    // 2 * 5 = 90 wide, and 4 * 90 + 3 * 5 = 375 fits the plate's 380.
    grid_->setSize(COLUMNS * tileW + (COLUMNS - 1) * TILE_GAP_X, GRID_HEIGHT);
    std::weak_ptr<int> life = life_;
    grid_->setItemRendererFactory([this, life]() -> platform::ListItemRendererPtr {
        auto tile = HonorsGainedItemRenderer::create();
        // A raw pointer, because a shared one held by the tile's own listener would keep the tile
        // alive for ever.
        HonorsGainedItemRenderer* raw = tile.get();
        tile->addEventListener(HonorsGainedItemRenderer::TAPPED, [this, life, raw](platform::Event&) {
            if (!life.expired()) showInformation(*raw);
        });
        return tile;
    });
    addChild(grid_);
    updateOrientation();
}

HonorsPanel::~HonorsPanel() { stopWatchingStage(); }

void HonorsPanel::setHonors(const std::vector<MyHonorDataModel>& honors) {
    // The bubble belongs to a tile of the old list, so it goes before the items change.
    removeInformation();
    std::vector<std::any> items(honors.begin(), honors.end());
    grid_->setItems(std::move(items));
    grid_->setVerticalScrollPosition(0);
    grid_->validate();
}

void HonorsPanel::updateOrientation() {
    const auto& d = uiDirection();
    plate_->setPosition(0, 0);
    title_->validate();
    title_->setPosition(d.orientation > 0 ? 20 : WIDTH - 20 - title_->width(), 12);
    // In right to left the grid reads from its right edge: the grid is
    // mirrored, and each tile mirrors itself back (HonorsGainedItemRenderer).
    const bool rtl = d.orientation < 0;
    const float gridW = std::fabs(grid_->width());
    grid_->setScaleX(rtl ? -1.f : 1.f);
    const float left = std::floor((WIDTH - gridW) / 2);
    // Scaled by -1 the grid extends leftwards from its position, so it is placed by its right
    // edge: at 375 wide, left is floor(5 / 2) = 2 and x becomes 377.
    grid_->setPosition(rtl ? left + gridW : left, HEIGHT - GRID_HEIGHT - 14);
    for (const auto& t : tiles()) t->refresh();
}

std::vector<std::shared_ptr<HonorsGainedItemRenderer>> HonorsPanel::tiles() const {
    std::vector<std::shared_ptr<HonorsGainedItemRenderer>> out;
    for (auto& r : grid_->activeRenderers())
        if (auto t = std::dynamic_pointer_cast<HonorsGainedItemRenderer>(r)) out.push_back(t);
    return out;
}

void HonorsPanel::showInformation(HonorsGainedItemRenderer& tile) {
    platform::Container* host = parent();
    const MyHonorDataModel* honor = tile.honor();
    if (!host || !honor) return;
    playButtonClick();
    // Done before the lookup, so a tap on an honor without an entry still closes the previous
    // bubble.
    removeInformation();
    std::shared_ptr<const HonorDataModel> known;
    if (App::hasInstance() && App::_I_().config) known = App::_I_().config->getHonorById(honor->id);
    // Without its catalogue entry the honor has nothing to tell.
    if (!known) return;
    information_ = HonorInformation::create(known->title.value_or(""), known->description.value_or(""));
    // The bubble stands over the grid by design.
    information_->setLayoutRole(platform::LayoutRole::Over);
    // The tile where it is now, the grid's scroll position included.
    const auto box = tile.getBounds(host);
    const float tileTop = box.y;
    const float bw = information_->width(), bh = information_->height();
    const bool ltr = uiDirection().orientation > 0;
    // Left to right, a tile at 200 and 90 wide has its centre at 245, so a bubble 180 wide starts
    // at 245 + 40 - 180 = 105. Right to left, the left edges line up.
    const float x = ltr ? box.x + box.width / 2 + BUBBLE_RIGHT_OF_CENTRE - bw : box.x;
    information_->setPosition(std::floor(x), std::floor(tileTop + BUBBLE_DROP - bh));
    host->addChild(information_);
    // The next touch that begins anywhere removes it.
    stopWatchingStage();
    platform::Stage* stage = host->stage();
    if (!stage) return;
    auto watched = stage->shared_from_this();
    watchedStage_ = watched;
    std::weak_ptr<int> life = life_;
    // Only a Began phase counts, so later phases of the tap that opened the bubble leave it
    // standing.
    stageTouch_ = watched->addEventListener(platform::DisplayEvents::TOUCH, [this, life, stage](platform::Event& e) {
        if (life.expired()) return;
        auto* te = platform::TouchEvent::from(e);
        if (te && te->getTouch(stage, platform::TouchPhase::Began)) removeInformation();
    });
}

void HonorsPanel::removeInformation() {
    stopWatchingStage();
    if (!information_) return;
    information_->removeFromParent(true);
    information_ = nullptr;
}

void HonorsPanel::stopWatchingStage() {
    // The stage is held weakly, so one that is already gone is skipped.
    if (auto s = watchedStage_.lock(); s && stageTouch_) s->removeEventListener(stageTouch_);
    stageTouch_ = 0;
    watchedStage_.reset();
}

void HonorsPanel::dispose() {
    removeInformation();
    life_.reset();
    platform::Container::dispose();
}
