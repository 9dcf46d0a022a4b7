/*
 * Builds one league's card and makes it act as a button. A countdown is shown if the league has
 * yet to start; it follows the shared timers and is dropped when the start is reported. Touches
 * shrink the card and end in a TRIGGERED event if the finger is still close to it. Subscriptions
 * are kept as handles, where 0 means none, and dispose gives them back.
 */
#include "ui/tournament/TournamentComponent.h"

#include <cmath>

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "ui/TournamentTimers.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "utils/StringUtils.h"

namespace {
constexpr float BAND_INSET = 10;
constexpr float BAND_HEIGHT = 172;
constexpr float ICON_TOP = 18;
constexpr float TITLE_HEIGHT = 44;
constexpr float MARK_CENTRE_Y = 212;
constexpr float COUNTDOWN_BOTTOM = 20;

// Null when there is no app, so each caller tests the result.
std::shared_ptr<TournamentTimers> timers() { return App::hasInstance() ? App::_I_().tourTimer : nullptr; }
} // namespace

// The caller supplies how to subscribe to the league's start and how to unsubscribe, which keeps
// the card independent of the source. The object must be owned by the shared pointer before build
// adds children to it.
std::shared_ptr<TournamentComponent> TournamentComponent::create(int leagueId, bool participates, AddStart addStart,
                                                                 RemoveStart removeStart) {
    auto c = std::make_shared<TournamentComponent>();
    c->leagueId_ = leagueId;
    c->participates_ = participates;
    c->addStart_ = std::move(addStart);
    c->removeStart_ = std::move(removeStart);
    c->sound_ = &playButtonClick;
    std::weak_ptr<int> life = c->life_;
    auto* self = c.get();
    if (c->addStart_)
        c->startHandle_ = c->addStart_([self, life] {
            if (!life.expired()) self->onLeagueStart();
        });
    c->build();
    return c;
}

TournamentComponent::~TournamentComponent() = default;

void TournamentComponent::build() {
    setName("league" + std::to_string(leagueId_));
    // The card shrinks round its centre.
    setPivot(WIDTH / 2, HEIGHT / 2);
    body_ = platform::Container::create();
    addChild(body_);
    body_->addChild(UIImages::plate("popup_bg", WIDTH, HEIGHT));
    auto band = UIImages::plate("league-bg", WIDTH - 2 * BAND_INSET, BAND_HEIGHT);
    band->setName("titleBand");
    band->setPosition(BAND_INSET, BAND_INSET);
    body_->addChild(band);
    auto icon = UIImages::image("tournament-icon-" + std::to_string(leagueId_));
    icon->setName("leagueIcon");
    icon->setPosition((WIDTH - icon->width()) / 2, BAND_INSET + ICON_TOP);
    body_->addChild(icon);
    auto title = UIImages::image("tournament-title-" + std::to_string(leagueId_));
    title->setName("leagueTitle");
    const float maxW = WIDTH - 2 * BAND_INSET - 16;
    // The smaller ratio wins, so the title fits both the width and the height without distortion:
    // one 88 high gets at most 44 / 88 = 0.5. The lower limit of 1 avoids dividing by zero for an
    // empty image.
    title->setScale(std::min(maxW / std::max(1.0f, title->width()), TITLE_HEIGHT / std::max(1.0f, title->height())));
    // Leaves 10 units below the title: the band ends at 10 + 172 = 182, and the title's lower edge
    // is set at 172.
    title->setPosition((WIDTH - title->width()) / 2, BAND_INSET + BAND_HEIGHT - 10 - title->height());
    body_->addChild(title);

    if (participates_) {
        mark_ = UIImages::image("tournament-participant-indicator");
        mark_->setName("participant");
        // Centred on y = 212, which is 30 below the band's lower edge.
        mark_->setPosition((WIDTH - mark_->width()) / 2, MARK_CENTRE_Y - mark_->height() / 2);
        body_->addChild(mark_);
        shine_ = UIImages::image("star-add");
        shine_->setName("shine");
        shine_->setBlendMode(platform::BlendMode::Add);
        shine_->setPosition(mark_->x() + mark_->width() - shine_->width() / 2, mark_->y() - shine_->height() / 3);
        body_->addChild(shine_);
    }

    auto t = timers();
    // A league with no time left gets neither a label nor a timer callback, and onSecond relies on
    // the label being there.
    if (t && t->getTimeToLeague(leagueId_) > 0) {
        countdown_ = MyLabel::create();
        countdown_->setName("countdown");
        countdown_->style(UITheme::TEXT_FORMAT_21);
        countdown_->textHorizontalAlign("center");
        countdown_->setWidth(WIDTH);
        countdown_->setText(countdownText());
        // The label's height is needed for the position below, so its layout is settled first.
        countdown_->validate();
        countdown_->setPosition(0, HEIGHT - COUNTDOWN_BOTTOM - countdown_->height());
        body_->addChild(countdown_);
        std::weak_ptr<int> life = life_;
        secondHandle_ = t->addHandlerCallback([this, life] {
            if (!life.expired()) onSecond();
        });
    }

    std::weak_ptr<int> life = life_;
    touchListener_ = addEventListener(platform::DisplayEvents::TOUCH, [this, life](platform::Event& e) {
        if (life.expired()) return;
        auto* te = platform::TouchEvent::from(e);
        if (!te) return;
        if (auto b = te->getTouch(this, platform::TouchPhase::Began)) touchBegan(b->globalX, b->globalY);
        else if (auto m = te->getTouch(this, platform::TouchPhase::Moved)) touchMoved(m->globalX, m->globalY);
        else if (te->getTouch(this, platform::TouchPhase::Ended)) touchEnded();
    });
}

// Fractions are cut off, so 59.9 counts as 59 seconds; without timers the time is 0.
std::string TournamentComponent::countdownText() const {
    auto t = timers();
    const double left = t ? t->getTimeToLeague(leagueId_) : 0;
    return StringUtils::secondsToString(static_cast<long long>(std::trunc(left)), false);
}

void TournamentComponent::onSecond() {
    if (!countdown_) return;
    const std::string text = countdownText();
    // The text is set only when it differs, which spares the label needless work.
    if (text != countdown_->text()) countdown_->setText(text);
}

void TournamentComponent::onLeagueStart() { dropCountdown(); }

// Shared by the league's start and dispose. Both members are cleared, so a second call finds
// nothing to do.
void TournamentComponent::dropCountdown() {
    if (countdown_) {
        countdown_->removeFromParent(true);
        countdown_ = nullptr;
    }
    if (secondHandle_) {
        if (auto t = timers()) t->removeHandlerCallback(secondHandle_);
        secondHandle_ = 0;
    }
}

void TournamentComponent::touchBegan(float stageX, float stageY) {
    (void)stageX;
    (void)stageY;
    touching_ = true;
    setScale(PRESSED_SCALE);
    // Measured after the card has shrunk and only once per press, so the limits stay fixed even
    // when touchMoved changes the scale. The margin is added on all four sides.
    const auto b = getBounds(stage());
    boundsL_ = b.left() - MAX_DRAG_DIST;
    boundsT_ = b.top() - MAX_DRAG_DIST;
    boundsR_ = b.right() + MAX_DRAG_DIST;
    boundsB_ = b.bottom() + MAX_DRAG_DIST;
    pressCounts_ = true;
}

// Decided anew at each move: sliding off cancels the press and restores the size, sliding back
// makes it count again.
void TournamentComponent::touchMoved(float stageX, float stageY) {
    if (!touching_) return;
    pressCounts_ = stageX >= boundsL_ && stageX <= boundsR_ && stageY >= boundsT_ && stageY <= boundsB_;
    setScale(pressCounts_ ? PRESSED_SCALE : 1.0f);
}

void TournamentComponent::touchEnded() {
    if (!touching_) return;
    touching_ = false;
    setScale(1);
    // Copied so that the press state is fully reset before listeners run.
    const bool counts = pressCounts_;
    pressCounts_ = false;
    // The click sounds for a cancelled press too; only the event depends on where the finger
    // ended.
    if (soundOn_ && sound_) sound_();
    if (counts) {
        platform::Event e(TRIGGERED);
        // Comes last: a listener may dispose the card, and nothing here uses its members
        // afterwards.
        dispatchEvent(e);
    }
}

void TournamentComponent::dispose() {
    // Needs the handle from create, so it is cleared only after the removal.
    if (startHandle_ && removeStart_) removeStart_(startHandle_);
    startHandle_ = 0;
    dropCountdown();
    if (touchListener_) removeEventListener(touchListener_);
    touchListener_ = 0;
    // Callbacks that still hold the weak token see it expired and return without touching the
    // card.
    life_.reset();
    Container::dispose();
}
