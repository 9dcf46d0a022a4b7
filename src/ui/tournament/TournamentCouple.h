#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/tournament/ArrowSprite.h"
#include "ui/tournament/TournamentParticipant.h"

struct SlotView;

// The drawing of one bracket slot, 275 by 165 round its centre: the two
// badges either side of the vs icon on a card, the winner's leaves and the
// medals of a decided final, and the arrow from the middle of its top edge
// to the seat its winner takes. Drawings are pooled: `next` and `prev` link
// it in the pool's lists, and it shows the slot `data` until given another.
class TournamentCouple : public platform::Container {
public:
    static constexpr float BADGE_GAP = 16;  // each badge's inner edge from the centre
    static constexpr float MEDAL_GAP = 21;  // each medal's inner edge from the centre
    static constexpr float MEDAL_SIZE = 40;
    static constexpr float LEAF_HEIGHT = 96;
    static constexpr float VS_WIDTH = 30;
    static constexpr std::uint32_t VS_OVER = 0x000000;
    static constexpr std::uint32_t VS_NOT_STARTED = 0xFFC000;
    static constexpr std::uint32_t VS_IN_PROGRESS = 0x3CFF00;
    static constexpr int FINAL_ROUND_INDEX = 7;

    static std::shared_ptr<TournamentCouple> create();
    void initialize();
    // Shows the slot (its seats, status and marks).
    void setData(SlotView* slot);
    // Moves to the slot's place, fades by its visibility and points the arrow.
    void update();

    SlotView* data = nullptr;
    TournamentCouple* next = nullptr;
    TournamentCouple* prev = nullptr;

    const std::shared_ptr<TournamentParticipant>& u1() const { return u1_; }
    const std::shared_ptr<TournamentParticipant>& u2() const { return u2_; }
    const std::shared_ptr<ArrowSprite>& arrow() const { return arrow_; }
    const std::shared_ptr<platform::Image>& vsIcon() const { return vs_; }
    const std::shared_ptr<platform::Image>& goldenMedal() const { return gold_; }
    const std::shared_ptr<platform::Image>& silverMedal() const { return silver_; }
    const std::shared_ptr<platform::Image>& leafLeft() const { return leafL_; }
    const std::shared_ptr<platform::Image>& leafRight() const { return leafR_; }

private:
    void showFinalMarks(bool show, bool leftWon);

    std::shared_ptr<platform::Container> card_;
    std::shared_ptr<TournamentParticipant> u1_, u2_;
    std::shared_ptr<platform::Image> vs_, gold_, silver_, leafL_, leafR_;
    std::shared_ptr<ArrowSprite> arrow_;
};
