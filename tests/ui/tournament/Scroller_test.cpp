// The bracket board: its geometry (row y, slot x, scroll limits), the touch
// scroll and the decay of its speeds, the fading at the view's edges and the
// arrows' alpha, the pool of slot drawings, bringing a slot into view, the
// band, and what each seat's badge shows. Clocks by hand.
#include "ui/tournament/ChartFixture.h"

#include <cmath>
#include <set>

#include "ui/tournament/C.h"
#include "ui/tournament/PairData.h"
#include "ui/tournament/Scroller.h"
#include "ui/tournament/TournamentCouple.h"
#include "ui/tournament/TournamentParticipant.h"

namespace {

using chart::json;

class ScrollerTest : public UiTest {
protected:
    // A model of 8 rounds with the player in slot `mySlot` of round 0 (br = `br`).
    void build(int br, int mySlot = 5) {
        model = std::make_shared<TournamentData>([] { return 0.0; });
        json a = {{"t", 0}, {"cr", 1}, {"nrt", 100}, {"ml", 128}, {"td", chart::bracketWithMe(mySlot)}, {"u", chart::participants(true)}};
        if (br > 0) {
            a["wot"] = 60;
            a["bd"] = 300;
            a["br"] = br;
            a["mtm"] = 600;
        }
        ASSERT_TRUE(model->initialize(a, 12));
        board = Scroller::create();
        board->viewBounds = {0, 0, 1280, 720};
        board->initialize(model, 100);
    }
    void frame() { board->advanceTime(1.0 / 60); }

    std::shared_ptr<TournamentData> model;
    std::shared_ptr<Scroller> board;
};

TEST_F(ScrollerTest, RowsAndSlotsStandWhereTheGeometryPutsThem) {
    struct Row {
        int br, round;
        double y;
    };
    const Row rows[] = {
        {0, 7, 300}, {0, 0, 2400}, {0, 8, 0}, {0, -1, 2700}, {0, 3, 1500},
        // With the break before round 4 (index 3) the earlier rows are pushed down by 160.
        {4, 7, 300}, {4, 3, 1500}, {4, 2, 1800 + 160}, {4, 0, 2400 + 160}, {4, -1, 2700 + 160},
    };
    for (const auto& r : rows) {
        build(r.br);
        EXPECT_DOUBLE_EQ(board->rowY(r.round), r.y) << "br " << r.br << " round " << r.round;
    }
    const std::pair<int, double> slots[] = {{0, 0}, {1, 360}, {2, 760}, {3, 1120}, {4, 1520}, {127, 127 * 360 + 63 * 40}};
    for (const auto& [index, x] : slots) EXPECT_DOUBLE_EQ(Scroller::slotX(index), x) << "slot " << index;
}

TEST_F(ScrollerTest, TheBoardStopsAtTheFinalAboveAndAtTheFirstRoundBelow) {
    for (int br : {0, 4}) {
        build(br);
        EXPECT_DOUBLE_EQ(board->scrollBoundUp(), 0);
        EXPECT_DOUBLE_EQ(board->scrollBoundDown(), 720 - board->rowY(-1) + 80);
        board->setScrollTo(1e6, 0);
        board->revalidate();
        EXPECT_DOUBLE_EQ(board->scrollRound(), 0);
        EXPECT_FLOAT_EQ(board->slotView(7, 0)->y, 300) << "the final's row 300 below the view's top";
        board->setScrollTo(-1e6, 0);
        board->revalidate();
        EXPECT_FLOAT_EQ(board->slotView(0, 0)->y, 720 - 220) << "the first round's row 220 above the view's bottom";
    }
}

TEST_F(ScrollerTest, AtRatioHalfTheMiddleOfEveryRowIsAtTheViewsCentre) {
    build(0);
    board->setScrollTo(0, 0.5);
    board->revalidate();
    for (int r = 0; r < 8; ++r) {
        const int n = model->countMatches(r);
        const double middle = (board->slotView(r, 0)->x + board->slotView(r, n - 1)->x) / 2;
        EXPECT_NEAR(middle, 640, 1e-3) << "round " << r;
    }
    board->setScrollTo(0, 0);
    board->revalidate();
    for (int r = 0; r < 8; ++r) EXPECT_FLOAT_EQ(board->slotView(r, 0)->x, 640) << "ratio 0: every first slot centred";
}

TEST_F(ScrollerTest, TheTouchedRowFollowsTheFingerAndTheSpeedsDieAway) {
    build(0);
    board->setScrollTo(board->scrollBoundDown(), 0.5);
    board->revalidate();
    frame();
    ASSERT_FALSE(board->isDirty());
    // A touch on the first round's row at its centre: that row moves one to one
    // sideways (the screen gives the finger's movement negated).
    const float rowY = board->slotView(0, 0)->y;
    const float x0 = board->slotView(0, 0)->x;
    board->scroll(-30, 0, {640, rowY});
    EXPECT_NEAR(board->speedX(), -30 / board->lastSlotX(0), 1e-12);
    frame();
    EXPECT_NEAR(board->slotView(0, 0)->x, x0 + 30, 1e-3);
    // The final's row and above: no sideways scroll.
    board->haltScroll();
    board->scroll(-30, 0, {640, static_cast<float>(board->slotView(7, 0)->y - 10)});
    EXPECT_EQ(board->speedX(), 0);

    // The decay, frame by frame, until both speeds are below their floors.
    board->haltScroll();
    frame();
    board->scroll(-200, 40, {640, rowY});
    double vx = board->speedX(), vy = board->speedY();
    int n = 0;
    while (board->isDirty() && n < 2000) {
        frame();
        ++n;
        vx *= 0.93;
        vy *= 0.95 - 0.45 * std::pow(0.1, std::fabs(vy));
        if (std::fabs(vx) < 0.0001 && std::fabs(vy) < 0.001) vx = vy = 0;
        ASSERT_NEAR(board->speedX(), vx, 1e-12) << "frame " << n;
        ASSERT_NEAR(board->speedY(), vy, 1e-9) << "frame " << n;
    }
    EXPECT_FALSE(board->isDirty());
    EXPECT_LT(n, 2000);
    EXPECT_EQ(board->speedX(), 0);
    EXPECT_EQ(board->speedY(), 0);
    // A slow drift stops much sooner than a fast one: at 0.5 units a frame the factor is about 0.81.
    EXPECT_NEAR(0.95 - 0.45 * std::pow(0.1, 0.5), 0.8077, 1e-3);
}

TEST_F(ScrollerTest, SlotsFadeAtTheViewsEdgesAndArrowsTakeTheirDestinationsAlpha) {
    build(0);
    // Ratio 0 on the final's row: slot (7,0), (6,0) centred at 640.
    board->setScrollTo(0, 0);
    board->revalidate();
    const SlotView* fin = board->slotView(7, 0);
    ASSERT_TRUE(fin);
    // The view's left edge through the final's centre: half of it is out, drawn at 0.5.
    const float finX = fin->x;
    board->viewBounds = {finX, 0, 1280, 720};
    board->onSizeUpdated();
    board->setScrollTo(0, 0);
    board->revalidate();
    // The view's centre moved too: put the final back at the new left edge.
    board->viewBounds = {finX - 640, 0, 1280, 720};
    board->onSizeUpdated();
    board->revalidate();
    board->viewBounds = {finX, 0, 1280, 720};
    board->revalidate();
    EXPECT_NEAR(fin->visibility, 0.5f, 1e-6);
    ASSERT_TRUE(fin->drawing);
    EXPECT_NEAR(fin->drawing->alpha(), 0.5f, 1e-6);
    EXPECT_NEAR(Scroller::visibilityOf({-187.5f, 0, 375, 165}, {0, 0, 1280, 720}), 0.5f, 1e-6);
    EXPECT_NEAR(Scroller::visibilityOf({0, 0, 375, 165}, {0, 0, 1280, 720}), 1.0f, 1e-6);
    EXPECT_EQ(Scroller::visibilityOf({-400, 0, 375, 165}, {0, 0, 1280, 720}), 0.0f);
    EXPECT_NEAR(Scroller::visibilityOf({-187.5f, -82.5f, 375, 165}, {0, 0, 1280, 720}), 0.25f, 1e-6);

    board->viewBounds = {0, 0, 1280, 720};
    board->onSizeUpdated();
    board->setScrollTo(0, 0);
    board->revalidate();
    // Semi-final slot 1 feeds the final's right seat; both in view: the arrow takes the final's alpha.
    const SlotView* semi = board->slotView(6, 1);
    ASSERT_TRUE(semi && semi->drawing && fin->drawing);
    EXPECT_FLOAT_EQ(semi->drawing->alpha(), semi->visibility);
    EXPECT_NEAR(semi->drawing->arrow()->alpha(), 0.7f * fin->drawing->alpha(), 1e-6);
    // The arrow ends under the final's right seat, on its bottom edge.
    const float endX = semi->x + semi->drawing->arrow()->length() * std::cos(semi->drawing->arrow()->rotation());
    const float endY = semi->y - 84.5f + semi->drawing->arrow()->length() * std::sin(semi->drawing->arrow()->rotation());
    EXPECT_NEAR(endX, fin->x + 86, 1e-2);
    EXPECT_NEAR(endY, fin->y + 82.5f + 2, 1e-2);
    // Scrolled so that the final leaves the view: no arrow shows into it.
    board->setScrollTo(-600, 0);
    board->revalidate();
    ASSERT_EQ(fin->drawing, nullptr);
    const SlotView* s5 = board->slotView(5, 0);
    const SlotView* s6 = board->slotView(6, 0);
    ASSERT_TRUE(s6->drawing);
    EXPECT_EQ(s6->drawing->arrow()->alpha(), 0);
    if (s5->drawing) {
        EXPECT_NEAR(s5->drawing->arrow()->alpha(), 0.7f * s6->drawing->alpha(), 1e-6);
    }
}

TEST_F(ScrollerTest, OnlySlotsInViewHoldADrawingAndDrawingsAreReused) {
    build(4);
    std::size_t most = 0;
    // Sweep the whole board: every row end to end, every height.
    for (double offset = 0; offset >= board->scrollBoundDown() - 1; offset -= 150)
        for (double ratio = 0; ratio <= 1.0001; ratio += 0.05) {
            board->setScrollTo(offset, ratio);
            board->revalidate();
            std::size_t visible = 0;
            std::set<TournamentCouple*> drawings;
            for (int r = 0; r < 8; ++r)
                for (int m = 0; m < model->countMatches(r); ++m) {
                    const SlotView* s = board->slotView(r, m);
                    EXPECT_EQ(s->visibility > 0, s->drawing != nullptr);
                    if (s->drawing) {
                        ++visible;
                        EXPECT_EQ(s->drawing->data, s);
                        drawings.insert(s->drawing);
                    }
                }
            EXPECT_EQ(drawings.size(), visible) << "one drawing per slot in view";
            EXPECT_EQ(board->pool().active().size(), visible);
            EXPECT_EQ(board->layer()->numChildren(), visible);
            most = std::max(most, visible);
        }
    EXPECT_EQ(board->pool().created(), board->pool().active().size() + board->pool().inactive().size());
    EXPECT_LE(board->pool().created(), most + 8) << "drawings are borrowed back, not made anew";
    EXPECT_LT(board->pool().created(), 40u);
}

TEST_F(ScrollerTest, FindingASlotTweensItsRoundAndIndexIntoViewOrTheFirstRoundCentred) {
    build(0);
    struct Case {
        int round, index;
        double offsetShare, ratio;
    };
    const Case cases[] = {{0, 5, 0, 5.0 / 127}, {7, 0, 1, 0.5}, {3, 15, 3.0 / 7, 1}, {-10, -10, 0, 0.5}};
    for (const auto& c : cases) {
        board->setScrollTo(-300, 0.3);
        board->tweenToIndex(c.round, c.index);
        for (int i = 0; i < 30; ++i) board->advanceTime(1.0 / 60);
        EXPECT_TRUE(board->isTweening()) << "half a second in, still under way";
        for (int i = 0; i < 30; ++i) board->advanceTime(1.0 / 60);
        EXPECT_FALSE(board->isTweening()) << "over after 0.95 s";
        const double down = board->scrollBoundDown(), up = board->scrollBoundUp();
        EXPECT_NEAR(board->scrollRound(), std::clamp(down + c.offsetShare * (up - down), down, up), 1e-6) << c.round;
        EXPECT_NEAR(board->scrollMatch(), c.ratio, 1e-9) << c.round;
    }
    // A touch stops the tween where it is.
    board->tweenToIndex(7, 0);
    board->advanceTime(0.1);
    board->scroll(0, 1, {640, 400});
    EXPECT_FALSE(board->isTweening());
}

TEST_F(ScrollerTest, TheFloatingBandStaysOnScreenAndTheRestingBandMovesWithTheBoard) {
    build(4);
    auto band = board->breakTimeFloaty;
    ASSERT_TRUE(band);
    band->setEnabled(true);
    band->setFloating(false);
    board->setScrollTo(0, 0.5);
    board->revalidate();
    EXPECT_FLOAT_EQ(band->y(), static_cast<float>(board->rowY(3) + 215));
    band->setFloating(true);
    for (double offset : {0.0, -400.0, -1200.0, board->scrollBoundDown()}) {
        board->setScrollTo(offset, 0.5);
        board->revalidate();
        EXPECT_GE(band->y(), 100 + 40 - 1e-3) << offset;
        EXPECT_LE(band->y(), 720 - 40 + 1e-3) << offset;
    }
    EXPECT_FLOAT_EQ(band->pad()->width(), 1282);
}

TEST_F(ScrollerTest, EachSeatShowsWhatItsStateAsks) {
    build(0);
    auto badge = TournamentParticipant::create();
    UserBadgeData seat;
    seat.isUnset = true;
    badge->setData(seat, false);
    EXPECT_EQ(badge->nameLabel()->text(), "...");
    EXPECT_TRUE(badge->nameLabel()->visible());
    EXPECT_FALSE(badge->avatar()->visible());
    EXPECT_FALSE(badge->forfeitMark()->visible());

    seat = {};
    seat.isInvalid = true;
    badge->setData(seat, false);
    EXPECT_TRUE(badge->forfeitMark()->visible());
    EXPECT_FALSE(badge->nameLabel()->visible());
    EXPECT_FALSE(badge->avatar()->visible());

    seat = {};
    seat.userID = 40;
    seat.username = "zed";
    seat.cups = 77;
    seat.avatarID = 0;
    seat.hasLost = true;
    seat.wasOffline = true;
    badge->setData(seat, false);
    EXPECT_TRUE(badge->offlineLabel()->visible());
    EXPECT_FLOAT_EQ(badge->background()->alpha(), 0.4f);
    EXPECT_EQ(badge->avatar()->tint(), 0x223355u);
    EXPECT_FLOAT_EQ(badge->nameLabel()->alpha(), 0.4f);
    EXPECT_EQ(badge->cupsLabel()->text(), "77");
    EXPECT_FALSE(badge->winnerMark()->visible());

    seat.hasLost = seat.wasOffline = false;
    seat.hasWon = true;
    badge->setData(seat, false);
    EXPECT_FALSE(badge->offlineLabel()->visible());
    EXPECT_EQ(badge->backgroundName(), "leaderboard-myrow-bg");
    EXPECT_TRUE(badge->winnerMark()->visible());
    EXPECT_FLOAT_EQ(badge->background()->alpha(), 1);
    badge->setData(seat, true);
    EXPECT_FALSE(badge->winnerMark()->visible()) << "in the final the medals mark the winner";
    seat.isMe = true;
    badge->setData(seat, false);
    EXPECT_EQ(badge->backgroundName(), "tournament-my-bg");

    // The final's medals: gold on the winner's side, none with an empty seat.
    auto couple = TournamentCouple::create();
    PairData final;
    final.roundIndex = 7;
    final.status = PairData::MATCH_STATUS_OVER;
    final.u1.userID = 12;
    final.u1.hasLost = true;
    final.u2.userID = 40;
    final.u2.hasWon = true;
    SlotView view;
    view.pair = &final;
    couple->setData(&view);
    EXPECT_TRUE(couple->goldenMedal()->visible());
    EXPECT_GT(couple->goldenMedal()->x(), 0) << "gold on the right, the winner's side";
    EXPECT_LT(couple->silverMedal()->x(), 0);
    EXPECT_FLOAT_EQ(couple->goldenMedal()->x(), TournamentCouple::MEDAL_GAP);
    EXPECT_EQ(couple->vsIcon()->tint(), TournamentCouple::VS_OVER);
    final.u2.isInvalid = true;
    final.u2.userID = 0;
    couple->setData(&view);
    EXPECT_FALSE(couple->goldenMedal()->visible());
    EXPECT_FALSE(couple->leafLeft()->visible());
    final.status = PairData::MATCH_STATUS_NOT_STARTED;
    final.roundIndex = 2;
    couple->setData(&view);
    EXPECT_EQ(couple->vsIcon()->tint(), TournamentCouple::VS_NOT_STARTED);
    EXPECT_FALSE(couple->arrow()->visible()) << "no destination, no arrow";
}

} // namespace
