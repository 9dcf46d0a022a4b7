/*
 * Builds one bracket card and re-dresses it for whichever slot it is handed. `create` makes all
 * the children once; `setData` then takes the looks from the slot's pair, and `update` takes
 * place, alpha and arrow direction from the slot itself. `setData` has to come first, because
 * `update` does nothing without a slot and skips an arrow that `setData` left hidden. Coordinates
 * are centred on the card's middle, except inside `card_`, which is shifted by half its size so
 * that its children count from the top left corner.
 */
#include "ui/tournament/TournamentCouple.h"

#include "ui/component/UIImages.h"
#include "ui/tournament/C.h"
#include "ui/tournament/PairData.h"
#include "ui/tournament/SlotView.h"

namespace {
constexpr float HALF_W = C::COUPLE_W / 2;
constexpr float HALF_H = C::COUPLE_H / 2;
} // namespace

std::shared_ptr<TournamentCouple> TournamentCouple::create() {
    auto c = std::make_shared<TournamentCouple>();
    c->initialize();
    return c;
}

void TournamentCouple::initialize() {
    setName("couple");
    setTouchable(false);
    arrow_ = ArrowSprite::create();
    // The arrow's origin sits EDGE_GAP above the begin line. `update` subtracts this same point
    // when it aims, so the two expressions must change together.
    arrow_->setPosition(0, static_cast<float>(C::PAIR_ARROW_BEGIN_Y) - ArrowSprite::EDGE_GAP);
    // Lines of neighbouring slots may cross on their way up.
    arrow_->setLayoutRole(platform::LayoutRole::Over);
    arrow_->setVisible(false);
    addChild(arrow_);

    auto leaf = [this](bool right) {
        auto l = UIImages::image("winner-leaf");
        l->setName(right ? "leafRight" : "leafLeft");
        // The size is read before the scale is set, so `s` and `w` come from the unscaled image.
        // The floor of 1 keeps the division finite for an image of no height.
        const float s = LEAF_HEIGHT / std::max(1.0f, l->height());
        const float w = l->width() * s;
        l->setScale(s);
        if (right) {
            // Mirrored: its left edge at the card's right edge.
            l->setScaleX(-s);
            // A negative x scale draws leftwards from the position, so the anchor goes one leaf
            // width beyond the card and the leaf fills HALF_W to HALF_W + w.
            l->setPosition(HALF_W + w, -LEAF_HEIGHT / 2);
        } else {
            l->setPosition(-HALF_W - w, -LEAF_HEIGHT / 2);
        }
        l->setVisible(false);
        addChild(l);
        return l;
    };
    leafL_ = leaf(false);
    leafR_ = leaf(true);

    card_ = platform::Container::create();
    card_->setName("card");
    card_->setPosition(-HALF_W, -HALF_H);
    addChild(card_);
    card_->addChild(UIImages::plate("popup_bg", C::COUPLE_W, C::COUPLE_H));
    u1_ = TournamentParticipant::create();
    u1_->setName("u1");
    u1_->setPosition(HALF_W - BADGE_GAP - C::PARTICIPANT_W, (C::COUPLE_H - C::PARTICIPANT_H) / 2);
    card_->addChild(u1_);
    u2_ = TournamentParticipant::create();
    u2_->setName("u2");
    u2_->setPosition(HALF_W + BADGE_GAP, (C::COUPLE_H - C::PARTICIPANT_H) / 2);
    card_->addChild(u2_);
    vs_ = UIImages::image("vs-tournament");
    vs_->setName("vs");
    vs_->setScale(VS_WIDTH / std::max(1.0f, vs_->width()));
    // Centring comes after scaling, as it needs the icon's final size.
    vs_->setPosition(HALF_W - vs_->width() / 2, HALF_H - vs_->height() / 2);
    card_->addChild(vs_);

    auto medal = [this](const char* name) {
        auto m = UIImages::image(name);
        m->setName(name);
        m->setScale(MEDAL_SIZE / std::max(1.0f, m->width()));
        m->setY(-HALF_H - m->height() / 2);
        m->setVisible(false);
        // Pinned on the card's top edge.
        m->setLayoutRole(platform::LayoutRole::Over);
        addChild(m);
        return m;
    };
    gold_ = medal("golden-medal");
    silver_ = medal("silver-medal");
}

void TournamentCouple::showFinalMarks(bool show, bool leftWon) {
    gold_->setVisible(show);
    silver_->setVisible(show);
    leafL_->setVisible(show);
    leafR_->setVisible(show);
    if (!show) return;
    // With a gap of 21 and a size of 40 the left medal spans -61 to -21 and the right one 21 to
    // 61.
    const float left = -MEDAL_GAP - MEDAL_SIZE, right = MEDAL_GAP;
    gold_->setX(leftWon ? left : right);
    silver_->setX(leftWon ? right : left);
}

// A null slot, or one without a pair, is stored in `data` but leaves the drawn looks as they were.
void TournamentCouple::setData(SlotView* slot) {
    data = slot;
    const PairData* p = slot ? slot->pair : nullptr;
    if (!p) return;
    const bool isFinal = p->roundIndex == FINAL_ROUND_INDEX;
    // 1, 2. The medals and leaves of a decided final only.
    if (isFinal && p->areBothPlayersValid() && p->isOver()) showFinalMarks(true, p->u1.hasWon);
    else showFinalMarks(false, false);
    // 3. The vs icon by the slot's status.
    vs_->setTint(p->isOver() ? VS_OVER : p->status == PairData::MATCH_STATUS_NOT_STARTED ? VS_NOT_STARTED : VS_IN_PROGRESS);
    // 4. The seats.
    u1_->setData(p->u1, isFinal);
    u2_->setData(p->u2, isFinal);
    // 5. The arrow.
    arrow_->setVisible(slot->destination != nullptr);
}

void TournamentCouple::update() {
    if (!data) return;
    setPosition(data->x, data->y);
    setAlpha(data->visibility);
    const SlotView* dest = data->destination;
    if (!dest || !arrow_->visible()) return;
    // Two neighbouring slots feed one destination, the even one its left badge and the odd one its
    // right: slots 4 and 5 both lead to slot 2, from 4 to the left and from 5 to the right.
    const bool toRight = data->pair && (data->pair->index % 2) == 1;
    const float endX = dest->x + static_cast<float>(toRight ? C::USER_BADGE_OFFSET_X : -C::USER_BADGE_OFFSET_X);
    const float endY = dest->y + static_cast<float>(C::PAIR_ARROW_END_Y);
    // `pointTo` gets the end point relative to the arrow's own origin, hence the subtraction of
    // the slot's place plus the offset set in `initialize`.
    arrow_->pointTo(endX - data->x, endY + ArrowSprite::EDGE_GAP - (data->y + static_cast<float>(C::PAIR_ARROW_BEGIN_Y) - ArrowSprite::EDGE_GAP));
    arrow_->setArrowAlpha(dest->drawing ? dest->drawing->alpha() : 0);
}
