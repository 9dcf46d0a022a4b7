/*
 * Turns the bracket model into a scrolling board. `initialize` makes one record per slot and the
 * fixed children; after that, touches and tweens only change speeds or targets, and `advanceTime`
 * turns these into a clamped scroll position once a frame. `revalidate` then derives every
 * position from that scroll position and lends pooled drawings to the slots in view. `dirty_` asks
 * for a layout on the next frame and stays set until both speeds have died away. A change of
 * `viewBounds` takes effect through `onSizeUpdated`.
 */
#include "ui/tournament/Scroller.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "ui/tournament/C.h"
#include "ui/tournament/TournamentCouple.h"
#include "ui/tournament/TournamentData.h"

namespace {
constexpr double HIGHLIGHT_HEIGHT = C::PAIR_BOUNDS_H + 80;
constexpr double HIGHLIGHT_ABOVE_ROW = 82.5 + 54;
constexpr double BAND_BELOW_BREAK_ROW = 215;

// Null without an app instance; the titles then use the English words given beside each use.
const Strings* strings() { return App::hasInstance() ? &App::_I_().languages->STRINGS() : nullptr; }
} // namespace

std::shared_ptr<Scroller> Scroller::create() {
    auto s = std::make_shared<Scroller>();
    s->setName("bracket");
    return s;
}

void Scroller::initialize(std::shared_ptr<TournamentData> model, float topLimit) {
    model_ = std::move(model);
    topLimit_ = topLimit;
    // Without a model no child is created, which is why `revalidate` and `advanceTime` also return
    // early when it is null.
    if (!model_) return;
    setTouchable(false);
    const int R = model_->countRounds();

    // The slots in the model's order, each with its destination's record.
    slots_.clear();
    // Slots of all rounds share one vector, and this holds where each round begins: rounds of 4, 2
    // and 1 matches begin at 0, 4 and 6, for 7 slots.
    roundStart_.assign(static_cast<std::size_t>(std::max(R, 0)), 0);
    int ordinal = 0;
    for (int r = 0; r < R; ++r) {
        roundStart_[static_cast<std::size_t>(r)] = ordinal;
        ordinal += model_->countMatches(r);
    }
    // The vector gets its full size before any address is taken. Destinations and drawings point
    // into it, so resizing it later would leave them dangling.
    slots_.resize(static_cast<std::size_t>(ordinal));
    for (PairData* p = model_->pairs.head(); p; p = p->next) {
        const int i = slotOrdinal(p->roundIndex, p->index);
        if (i < 0) continue;
        slots_[static_cast<std::size_t>(i)].pair = p;
    }
    for (auto& s : slots_) {
        if (!s.pair || !s.pair->destination) continue;
        const int d = slotOrdinal(s.pair->destination->roundIndex, s.pair->destination->index);
        if (d >= 0) s.destination = &slots_[static_cast<std::size_t>(d)];
    }

    highlight_ = platform::Quad::create(1, static_cast<float>(HIGHLIGHT_HEIGHT), 0xffffff);
    highlight_->setName("currentRound");
    highlight_->setAlpha(static_cast<float>(HIGHLIGHT_ALPHA));
    highlight_->setVisible(false);
    // The current round's row scrolls with the board.
    highlight_->setMayLeaveScreen(true);
    addChild(highlight_);
    layer_ = platform::Container::create();
    layer_->setName("slots");
    // The board runs on past the view's edges; the slots fade out there.
    layer_->setMayLeaveScreen(true);
    addChild(layer_);
    declareOverlap(highlight_, layer_);

    const Strings* s = strings();
    for (int i = 0; i < R; ++i) {
        const bool isFinal = i == R - 1;
        const std::string title = isFinal ? (s ? s->finalTxt : "FINAL") : (s ? s->round : "Round ") + std::to_string(i + 1);
        // A round past the eighth takes the last bonus, so the table is not read beyond its end.
        const int bonus = XP_BONUS[static_cast<std::size_t>(std::clamp(i, 0, 7))];
        const std::string xp = "x" + std::to_string(bonus) + (s ? s->xpBonus : " XP Bonus");
        auto t = ShadowLabel::create(title, isFinal ? FINAL_COLOR : 0xffffff, isFinal ? 1.1f : 0.7f);
        t->setName("roundTitle" + std::to_string(i));
        auto x = ShadowLabel::create(xp, isFinal ? FINAL_COLOR : 0xffffff, isFinal ? 0.7f : 0.5f);
        x->setName("roundXp" + std::to_string(i));
        // Written over the board's arrows.
        for (auto* l : {&t, &x}) {
            (*l)->setLayoutRole(platform::LayoutRole::Over);
            (*l)->setMayLeaveScreen(true);
            addChild(*l);
        }
        titles_.push_back(t);
        xpLabels_.push_back(x);
    }
    breakTimeFloaty = FloatyLabel::create(viewBounds.width + 2);
    // The band lies over the board, between the rows or floating over them.
    breakTimeFloaty->setLayoutRole(platform::LayoutRole::Over);
    // At rest it scrolls away with the board.
    breakTimeFloaty->setMayLeaveScreen(true);
    addChild(breakTimeFloaty);
    // The limits and the view's centre must be known before the first layout uses them.
    onSizeUpdated();
    revalidate();
}

// Gives the position in `slots_`, or -1 for a round or index outside the bracket. With rounds of
// 4, 2 and 1 matches, round 1 index 1 gives 4 + 1 = 5.
int Scroller::slotOrdinal(int round, int index) const {
    if (!model_ || round < 0 || round >= static_cast<int>(roundStart_.size())) return -1;
    if (index < 0 || index >= model_->countMatches(round)) return -1;
    return roundStart_[static_cast<std::size_t>(round)] + index;
}

const SlotView* Scroller::slotView(int round, int index) const {
    const int i = slotOrdinal(round, index);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// Later rounds get a smaller y and so stand higher. Rounds before the break move down by the extra
// gap: with 3 rounds and a break index of 2, round 2 is at one spacing, and round 1 at two
// spacings plus the gap. A break index of 0 means no gap.
double Scroller::rowY(int round) const {
    const int R = model_ ? model_->countRounds() : 0;
    const int breakIndex = model_ ? model_->breakRoundIndex : 0;
    double y = C::PAIRS_SPACING_Y * (R - round);
    if (breakIndex > 0 && round < breakIndex) y += C::PAIRS_SPACING_Y_BREAKTIME;
    return y;
}

// The integer division adds the extra space after each second slot, so slots 0 to 3 get 0, 0, 1
// and 1 extras and the two that feed one match stand together.
double Scroller::slotX(int index) {
    return C::PAIRS_SPACING_X * index + C::PAIRS_SPACING_X_EXTRA * (index / 2);
}

double Scroller::lastSlotX(int round) const {
    const int n = model_ ? model_->countMatches(round) : 0;
    return n > 0 ? slotX(n - 1) : 0;
}

// `rowY(-1)` is one row below the first round, which leaves room under it at the lowest scroll
// position. If that row is at 1500 in a view 720 high, the bound is 720 - 1500 + 80 = -700. The
// `min` keeps the lower bound from passing the upper one on a short board, as `std::clamp` needs
// ordered bounds.
void Scroller::computeLimits() {
    const int R = model_ ? model_->countRounds() : 0;
    scrollBoundUp_ = rowY(R);
    scrollBoundDown_ = std::min(static_cast<double>(viewBounds.height) - rowY(-1) + 80, scrollBoundUp_);
}

void Scroller::onSizeUpdated() {
    viewCentreX_ = viewBounds.x + viewBounds.width / 2;
    if (breakTimeFloaty) breakTimeFloaty->setBandWidth(viewBounds.width + 2);
    computeLimits();
    dirty_ = true;
}

// Only stores the clamped position; the caller has to lay the board out afterwards.
void Scroller::setScrollTo(double offset, double ratio) {
    scrollRound_ = std::clamp(offset, scrollBoundDown_, scrollBoundUp_);
    scrollMatch_ = std::clamp(ratio, 0.0, 1.0);
}

// Marking the board dirty gives one more layout, after which the zero speeds clear the flag again.
void Scroller::haltScroll() {
    tweening_ = false;
    speedX_ = speedY_ = 0;
    dirty_ = true;
}

// Starts from the present position and clamps the target now, so the easing runs towards a point
// that can be reached. Speeds are left alone here; `tweenToIndex` clears them first.
void Scroller::tweenScrollTo(double offset, double ratio) {
    tweening_ = true;
    tweenElapsed_ = 0;
    tweenFromOffset_ = scrollRound_;
    tweenFromRatio_ = scrollMatch_;
    tweenToOffset_ = std::clamp(offset, scrollBoundDown_, scrollBoundUp_);
    tweenToRatio_ = std::clamp(ratio, 0.0, 1.0);
}

// Maps the round evenly onto the scroll range and the index onto the row: in a bracket of 4
// rounds, round 1 lies a third of the way up from the lower bound, and index 1 of 4 gives a ratio
// of 1/3. A row of one match uses 0.5, since the ratio is shared and also places the other rows.
void Scroller::tweenToIndex(int round, int index) {
    haltScroll();
    const int R = model_ ? model_->countRounds() : 0;
    const double share = R > 1 ? static_cast<double>(round) / (R - 1) : 0;
    const double offset = scrollBoundDown_ + share * (scrollBoundUp_ - scrollBoundDown_);
    const int n = model_ ? model_->countMatches(round) : 0;
    const double ratio = n <= 1 ? 0.5 : static_cast<double>(index) / (n - 1);
    tweenScrollTo(offset, ratio);
}

// A touch replaces a running tween and the previous speed.
void Scroller::scroll(float dx, float dy, platform::Point start) {
    tweening_ = false;
    const int R = model_ ? model_->countRounds() : 0;
    if (R <= 0) return;
    // Reverses the row formula, leaving out the break gap, to find the touched round; 1.6 is cut
    // to round 1.
    const double touched = R - (start.y - scrollRound_) / C::PAIRS_SPACING_Y;
    const int round = static_cast<int>(std::trunc(std::clamp(touched, 0.0, static_cast<double>(R - 1))));
    const double last = lastSlotX(round);
    // Dividing by the row's length turns board units into a ratio, so the touched row shifts by
    // `dx` and longer rows shift further. A row of one slot has length 0 and gives no sideways
    // speed.
    speedX_ = last > 0 ? dx / last : 0;
    speedY_ = dy;
    dirty_ = true;
}

// Multiplies four fractions, one for each edge of the view. A slot 375 wide with only 75 units
// inside the right edge gives 0.2; one half outside two edges at a corner gives 0.25. An empty
// slot rectangle gives 0.
float Scroller::visibilityOf(const platform::Rectangle& s, const platform::Rectangle& v) {
    if (s.right() < v.left() || s.left() > v.right() || s.bottom() < v.top() || s.top() > v.bottom()) return 0;
    auto f = [](float n, float d) { return d > 0 ? std::clamp(n / d, 0.0f, 1.0f) : 0.0f; };
    return f(v.right() - s.left(), s.width) * f(s.right() - v.left(), s.width) * f(v.bottom() - s.top(), s.height) *
           f(s.bottom() - v.top(), s.height);
}

void Scroller::revalidate() {
    if (!model_) return;
    // 1. The current round's highlight.
    const bool lit = model_->state.isValid() && model_->state.tournamentIsInProgress();
    highlight_->setVisible(lit);
    if (lit) {
        highlight_->setSize(viewBounds.width, static_cast<float>(HIGHLIGHT_HEIGHT));
        highlight_->setPosition(viewBounds.x,
                                static_cast<float>(rowY(model_->currentRoundIndex) + scrollRound_ - HIGHLIGHT_ABOVE_ROW));
    }
    // 2. The round titles and XP labels.
    const int R = model_->countRounds();
    for (int i = 0; i < R; ++i) {
        const bool isFinal = i == R - 1;
        const double y = rowY(i) + scrollRound_;
        titles_[static_cast<std::size_t>(i)]->setPosition(
            viewCentreX_, static_cast<float>(y + (isFinal ? C::LABEL_OFFSET_ROUND_NUM_FINAL : C::LABEL_OFFSET_ROUND_NUM)));
        xpLabels_[static_cast<std::size_t>(i)]->setPosition(
            viewCentreX_, static_cast<float>(y + (isFinal ? C::LABEL_OFFSET_ROUND_XXP_FINAL : C::LABEL_OFFSET_ROUND_XXP)));
    }
    // 3. The break band.
    if (breakTimeFloaty->isEnabled()) {
        // A resting band keeps its distance from the break row. A floating one is held inside the
        // view: with a view from 0 to 720, a top limit of 100 and a half height of 40, its centre
        // stays between 140 and 680. The inner `max` keeps the clamp's bounds ordered when the
        // view is too low for the band.
        double y = rowY(model_->breakRoundIndex) + scrollRound_ + BAND_BELOW_BREAK_ROW;
        if (breakTimeFloaty->isFloating()) {
            const double half = breakTimeFloaty->halfHeight();
            y = std::clamp(y, viewBounds.y + topLimit_ + half, std::max(viewBounds.y + topLimit_ + half, viewBounds.bottom() - half));
        }
        breakTimeFloaty->setPosition(viewCentreX_, static_cast<float>(y));
    }
    // 4. The slots, from the final down, so that a slot's destination has its
    // place and drawing when the slot's arrow is pointed.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        SlotView& s = *it;
        if (!s.pair) continue;
        const int round = s.pair->roundIndex;
        s.x = static_cast<float>(viewCentreX_ + slotX(s.pair->index) - lastSlotX(round) * scrollMatch_);
        s.y = static_cast<float>(rowY(round) + scrollRound_);
        s.bounds = {s.x - static_cast<float>(C::PAIR_BOUNDS_W / 2), s.y - static_cast<float>(C::PAIR_BOUNDS_H / 2),
                    static_cast<float>(C::PAIR_BOUNDS_W), static_cast<float>(C::PAIR_BOUNDS_H)};
        s.visibility = visibilityOf(s.bounds, viewBounds);
        // A drawing is borrowed once, on entering the view, and kept until nothing of the slot
        // shows. It gets its record before it joins the layer.
        if (s.visibility > 0 && !s.drawing) {
            s.drawing = pool_.borrow();
            s.drawing->setData(&s);
            layer_->addChild(s.drawing->shared_from_this());
        } else if (s.visibility <= 0 && s.drawing) {
            layer_->removeChild(s.drawing);
            // The link is cut on both sides, so an idle drawing refers to no slot and the slot
            // borrows afresh when it returns.
            s.drawing->data = nullptr;
            pool_.giveBack(s.drawing);
            s.drawing = nullptr;
        }
        if (s.drawing) s.drawing->update();
    }
}

void Scroller::advanceTime(double seconds) {
    if (!model_) return;
    // 1. The highlight's pulse.
    age_ += seconds;
    // The pulse swings the alpha between 0.075 and 0.125 about every 3.1 seconds. It also runs
    // while the board is at rest, as it needs no layout.
    if (highlight_->visible())
        highlight_->setAlpha(static_cast<float>(HIGHLIGHT_ALPHA + HIGHLIGHT_PULSE * std::sin(2 * age_)));
    if (tweening_) {
        tweenElapsed_ += seconds;
        // Capping the progress at 1 keeps a long frame from running past the target.
        const double p = std::min(1.0, tweenElapsed_ / TWEEN_SECONDS);
        const double e = platform::Transitions::get(platform::Transitions::EASE_OUT)(p);
        setScrollTo(tweenFromOffset_ + (tweenToOffset_ - tweenFromOffset_) * e,
                    tweenFromRatio_ + (tweenToRatio_ - tweenFromRatio_) * e);
        if (p >= 1) tweening_ = false;
        revalidate();
    }
    // 2. The movement, only while something moves.
    if (!dirty_) return;
    // Speeds are amounts per call, not per second, so `seconds` plays no part in this movement.
    setScrollTo(scrollRound_ + speedY_, scrollMatch_ + speedX_);
    revalidate();
    speedX_ *= 0.93;
    // The slower the movement, the harder it brakes: the factor is near 0.95 at high speed, 0.905
    // at speed 1 and close to 0.5 near zero, which ends a long creep quickly.
    speedY_ *= 0.95 - 0.45 * std::pow(0.1, std::fabs(speedY_));
    // Both axes must be slow before the layout stops; the last position has been laid out just
    // above.
    if (std::fabs(speedX_) < 0.0001 && std::fabs(speedY_) < 0.001) {
        speedX_ = speedY_ = 0;
        dirty_ = false;
    }
}

// Gives each active drawing its own record again and updates it. The limits are computed anew from
// the model, and the layout waits for the next frame.
void Scroller::onDataUpdated() {
    for (auto* c = pool_.active().head; c; c = c->next) {
        c->setData(c->data);
        c->update();
    }
    computeLimits();
    dirty_ = true;
}

void Scroller::dispose() {
    // The slots hold plain pointers, so they are cleared before the pool drops the drawings.
    for (auto& s : slots_) s.drawing = nullptr;
    pool_.dispose();
    Container::dispose();
}
