/*
 * Shows the three leagues as countdown cards and opens the bracket of the one that is pressed.
 * setExtraData() has to run before initialize(), which builds the cards and marks the player's own
 * league. onStageResize() places what initialize() built and does nothing before that. A press
 * goes through openLeague(), which locks the cards until onResume() frees them. The listeners hold
 * a raw pointer to the screen, so they first test the life_ token, which dispose() drops.
 */
#include "ui/tournament/TournamentLeaguesScreen.h"

#include <cmath>

#include "App.h"
#include "global/Config.h"
#include "platform/controls/Button.h"
#include "ui/TournamentTimers.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/TournamentChartScreen.h"

TournamentLeaguesScreen::TournamentLeaguesScreen() { setName("TournamentLeaguesScreen"); }

void TournamentLeaguesScreen::setExtraData(const ExtraData& extra) {
    if (const int* id = extraAt<int>(extra, 0)) participantLeague_ = *id;
}

// An outer card is centred in the space left beside the middle one. With w = 1000 and cards 200
// wide the centres are 200, 500 and 800. Any place other than 0 and 1 counts as the right one.
float TournamentLeaguesScreen::cardCentreX(int place, float w) {
    const float W = TournamentComponent::WIDTH;
    switch (place) {
    case 0: return std::floor((w - W) / 4);
    case 1: return std::floor(w / 2);
    default: return std::floor((3 * w + W) / 4);
    }
}

std::shared_ptr<TournamentComponent> TournamentLeaguesScreen::card(int leagueId) const {
    return leagueId >= 1 && leagueId <= 3 ? cards_[static_cast<std::size_t>(leagueId - 1)] : nullptr;
}

void TournamentLeaguesScreen::initialize() {
    addToHistory = true;
    App& app = App::_I_();
    background_ = UIImages::image("brand-bg");
    background_->setName("brandBg");
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    background_->setMayLeaveScreen(true);
    addChild(background_);
    logo_ = UIImages::image("brand-logo");
    logo_->setName("brandLogo");
    addChild(logo_);

    auto timers = app.tourTimer;
    std::weak_ptr<TournamentTimers> weakTimers = timers;
    std::weak_ptr<int> life = life_;
    for (int id = 1; id <= 3; ++id) {
        // The card reaches its countdown through this pair of functions. They hold the timers
        // weakly: once the timers are gone, adding returns handle 0 and removing does nothing.
        auto add = [weakTimers, id](std::function<void()> fn) -> TournamentComponent::Handle {
            auto t = weakTimers.lock();
            return t ? t->addLeagueStartCallback(id, std::move(fn)) : 0;
        };
        auto remove = [weakTimers, id](TournamentComponent::Handle h) {
            if (auto t = weakTimers.lock()) t->removeLeagueStartCallback(id, h);
        };
        auto c = TournamentComponent::create(id, participantLeague_ == id, add, remove);
        c->enableClickSound(true);
        c->addEventListener(TournamentComponent::TRIGGERED, [this, life, id](platform::Event&) {
            if (!life.expired()) openLeague(id);
        });
        addChild(c);
        cards_[static_cast<std::size_t>(id - 1)] = c;
    }

    infoBox_ = platform::ScrollContainer::create();
    infoBox_->setName("tournamentInfo");
    infoBox_->setScrollsHorizontally(false);
    addChild(infoBox_);
    info_ = MyLabel::create(app.config && app.config->tournamentInfo ? *app.config->tournamentInfo : std::string());
    info_->style(UITheme::TEXT_FORMAT_25);
    info_->textHorizontalAlign("center");
    info_->setWordWrap(true);
    infoBox_->viewPort()->addChild(info_);

    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("backBtn");
    back_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (life.expired()) return;
        if (auto s = ScreenController::instance()) s->goBack(true);
    });
    addChild(back_);
}

void TournamentLeaguesScreen::onStageResize(const platform::Event*) {
    if (!back_) return;
    setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    const float W = static_cast<float>(App::DESIGN_W()), H = App::DESIGH_H;
    const bool rtl = uiDirection().orientation < 0;
    // The brand's picture fills the height, centred.
    const float bh = background_->texture() ? background_->texture()->height() : background_->height();
    // The scale comes from the texture's own height, which an earlier resize has not changed, so
    // repeated resizes do not add up. The centring below reads the size after this scale.
    background_->setScale(bh > 0 ? H / bh : 1);
    background_->setPosition((W - background_->width()) / 2, (H - background_->height()) / 2);
    logo_->setPosition((W - logo_->width()) / 2, LOGO_Y);
    for (int id = 1; id <= 3; ++id) {
        // Right to left, league 1 takes place 2 at the right and league 3 takes place 0.
        const int place = rtl ? 3 - id : id - 1;
        auto& c = cards_[static_cast<std::size_t>(id - 1)];
        // The pivot is the card's centre.
        c->setPosition(cardCentreX(place, W), CARDS_TOP + TournamentComponent::HEIGHT / 2);
    }
    infoBox_->setPosition(10, INFO_Y);
    infoBox_->setSize(W - 20, INFO_HEIGHT);
    info_->setWidth(W - 20);
    // Validated first, because the right-to-left position depends on the button's width.
    back_->validate();
    back_->setPosition(rtl ? W - 10 - back_->width() : 10, 10);
}

void TournamentLeaguesScreen::onResume() {
    opening_ = false;
    for (auto& c : cards_) c->setTouchable(true);
    BaseScr::onResume();
}

void TournamentLeaguesScreen::openLeague(int leagueId) {
    // A second press before the screen changes would open a second bracket. Without a controller
    // the method returns before it locks anything, so the cards stay usable.
    if (opening_) return;
    auto screens = ScreenController::instance();
    if (!screens) return;
    // Off at once; on again when the screen resumes.
    opening_ = true;
    for (auto& c : cards_) c->setTouchable(false);
    screens->open(ScreenKind::of<TournamentChartScreen>("TournamentChartScreen"), leagueId);
}

void TournamentLeaguesScreen::dispose() {
    // Dropped first, so a listener that still fires during the teardown finds the token expired.
    // The cards are null if initialize() never ran.
    life_.reset();
    for (auto& c : cards_)
        if (c) c->dispose();
    BaseScr::dispose();
}
