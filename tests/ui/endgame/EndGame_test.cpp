/*
 * Plays the sequence after a match with back keys, taps and stepped time, then checks its single
 * views on their own. The manager starts at the result, goes through box and level-up where the
 * match gave them, and ends with a wait, under a banner if the cue is used up, before it leaves.
 * The player's charge and level are set before the sequence starts. The box tests show the box
 * directly, without the manager, to follow its states closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../cue/CueTestSupport.h"
#include "billiard/multi/MatchEndData.h"
#include "data/model/HonorDataModel.h"
#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/cue/CueShopLink.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/endgame/BoxAward.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/endgame/GoldAward.h"
#include "ui/endgame/LevelUp.h"
#include "ui/endgame/MatchResultsView.h"
#include "ui/endgame/ShardsAward.h"

namespace {

class EndGameTest : public PicturesTest {
protected:
    void SetUp() override {
        PicturesTest::SetUp();
        endGame = App::_I_().endGame;
        ASSERT_TRUE(endGame);
        // A fixed shake: two runs each time.
        endGame->setRandomSource([] { return 0.0; });
        // Taken before a sequence starts, so that a test can check that the number of back
        // handlers returns to exactly this once the sequence has left.
        baseHandlers = screens->backHandlerCount();
    }
    static BoxDataModel box(std::vector<std::int32_t> cues, std::int32_t gold) {
        BoxDataModel b;
        b.goldDelta = gold;
        if (!cues.empty()) {
            // The shard list is optional and stays unset without cues. So box({}, 3) is a
            // gold-only box and box({9}, 0) a shards-only one, which the box view handles along
            // different paths.
            b.shards.emplace();
            for (auto c : cues) b.shards->push_back(ShardDataModel{c, 2, 7});
        }
        return b;
    }
    static MatchEndData result(bool withBox, bool levelUp, bool win = true) {
        MatchEndData d;
        d.isWin = win;
        d.xpDelta = 25;
        // The cups change carries its sign here: 12 for a win and -12 for a loss.
        d.cupsDelta = win ? 12 : -12;
        d.leveledUp = levelUp;
        if (withBox) d.boxRewards = box({9}, 2);
        return d;
    }
    // The view on top of the popup stack, by kind.
    std::string top() const {
        // The stack may be empty, so this is checked before the popup is read. Otherwise the type
        // of the popup decides the name, and a kind not listed here gives "other".
        auto c = popups->current();
        if (!c) return "none";
        const auto& p = c->popup();
        if (dynamic_cast<MatchResultsView*>(p.get())) return "result";
        if (dynamic_cast<BoxAward*>(p.get())) return "box";
        if (dynamic_cast<LevelUp*>(p.get())) return "levelup";
        if (dynamic_cast<ExpiredCueComponent*>(p.get())) return "banner";
        return "other";
    }
    // Both phases use touch id 0 and the same point, so they make one tap without movement.
    void tapAt(float x, float y) {
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    }
    // A tap on the screen's corner, where no view stands: it ends on a wall.
    void tapWall() { tapAt(20, 20); }
    // Searches the whole stack, not just its top, and returns null if no box is there.
    std::shared_ptr<BoxAward> shownBox() const {
        for (auto& w : popups->stack())
            if (auto b = std::dynamic_pointer_cast<BoxAward>(w->popup())) return b;
        return nullptr;
    }
    std::shared_ptr<EndGameManager> endGame;
    std::size_t baseHandlers = 0;
};

// Each back key takes one step. In the first row the four presses lead from result to box, to
// level-up, to banner, and out. With no awards and no banner it still takes two: one to finish the
// result and one to leave. The result view stays under the awards, so it is seen again when they
// close without a banner.
TEST_F(EndGameTest, SequenceShowsItsViewsInOrderAndTakesOneBackPerView) {
    struct Case {
        const char* name;
        bool box, levelUp;
        std::int32_t cue;
        std::optional<std::int32_t> charge;  // none: no charge entry
        std::vector<std::string> views;
        int backs;
    };
    const std::vector<Case> cases = {
        {"box, level-up, used-up cue", true, true, 7, 0, {"result", "box", "levelup", "banner"}, 4},
        {"box, level-up, charge 1", true, true, 7, 1, {"result", "box", "levelup", "result"}, 4},
        {"nothing, charge 1", false, false, 7, 1, {"result"}, 2},
        {"nothing, used-up cue", false, false, 7, 0, {"result", "banner"}, 2},
        {"box, no charge entry", true, false, 9, std::nullopt, {"result", "box", "result"}, 3},
        {"level-up, first cue used up", false, true, 1, 0, {"result", "levelup", "result"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user data is shared by all the rows, so charges left from the previous one must go,
        // or the row without an entry would not be tested.
        me().cues.clear();
        me().cueCrr = c.cue;
        if (c.charge) me().cues[c.cue] = *c.charge;
        me().level = 7;
        endGame->makeAndShowView(result(c.box, c.levelUp));
        run(0.1);
        std::vector<std::string> seen = {top()};
        EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Result);
        EXPECT_TRUE(overlay->tapLine());
        int backs = 0;
        // The limit of 10 ends the loop if the sequence gets stuck, and the comparison of the
        // press counts then fails.
        while (endGame->stage() != EndGameManager::Stage::Left && backs < 10) {
            back();
            ++backs;
            run(1);
            // Only changes are recorded, and an empty stack is passed over, so the list holds the
            // views without repeats or the final gap.
            if (top() != seen.back() && top() != "none") seen.push_back(top());
        }
        EXPECT_EQ(seen, c.views);
        EXPECT_EQ(backs, c.backs);
        EXPECT_FALSE(endGame->getView()->parent()) << "the result view left at the exit";
        EXPECT_FALSE(overlay->tapLine());
        // A handler left behind would swallow back keys meant for the next screen.
        EXPECT_EQ(screens->backHandlerCount(), baseHandlers);
        const bool banner = c.views.back() == "banner";
        EXPECT_EQ(top(), banner ? "banner" : "none");
        // One second has already passed since the last press, so this reaches 4.5 s, before the
        // banner's time is up. The next 1.1 s reach 5.6 s, beyond the 5 s stay and the half second
        // slide.
        run(3.5);
        EXPECT_EQ(top(), banner ? "banner" : "none") << "the banner stays 5 s after the exit";
        run(1.1);
        EXPECT_EQ(top(), "none");
        EXPECT_TRUE(popups->stack().empty());
    }
}

// Follows the route by touch. The box covers the middle and takes taps itself while it has
// something to open, then lets them through to the wall once it is done.
TEST_F(EndGameTest, WallTapsWalkTheSequenceAndTheBoxTakesThemOnlyWhenDone) {
    me().cueCrr = 7;
    me().cues[7] = 0;
    me().level = 4;
    MatchEndData d = result(false, true);
    d.boxRewards = box({}, 3);
    endGame->makeAndShowView(d);
    // Longer than the 2.4 s entry of the result view, so this tap meets a view at rest.
    run(3);
    tapWall();
    run(0.1);
    ASSERT_EQ(top(), "box");
    // Held by a shared pointer, so its state can still be read whatever the stack does with it.
    auto b = shownBox();
    run(1);
    tapWall();  // lands on the box's hit area: it opens
    EXPECT_EQ(b->state(), BoxAward::State::Opening);
    run(0.5);
    tapWall();
    EXPECT_EQ(top(), "box") << "taps while the contents come do nothing";
    // The gold arrives between 1.9 and 2.6 s after the opening tap; with the earlier half second
    // this makes 3 s.
    run(2.5);
    EXPECT_EQ(b->state(), BoxAward::State::Done);
    ASSERT_TRUE(b->goldAward());
    tapWall();
    run(0.1);
    EXPECT_EQ(top(), "levelup");
    run(1);
    tapAt(640, 360);  // on the star itself: the view lets it through to its wall
    run(0.5);
    EXPECT_EQ(top(), "banner");
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::ReadyToLeave);
    tapWall();
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Left);
    EXPECT_EQ(screens->backHandlerCount(), baseHandlers);
    // The next back key belongs to whatever is shown now.
    int screenBacks = 0;
    screens->addOnBackPressCallback([&] { ++screenBacks; });
    back();
    EXPECT_EQ(screenBacks, 1);
}

// A back key does not wait for the entry to end: the box comes on top while the result view goes
// on animating beneath it. After 0.5 s the result is well inside its 2.4 s entry.
TEST_F(EndGameTest, BackDuringTheResultEntryBringsTheBoxOverTheAnimatingResult) {
    me().cueCrr = 1;
    endGame->makeAndShowView(result(true, false));
    run(0.5);
    auto resultView = std::dynamic_pointer_cast<MatchResultsView>(endGame->getView()->popup());
    ASSERT_TRUE(resultView->isInEnterAnimation());
    back();
    EXPECT_EQ(top(), "box");
    EXPECT_TRUE(resultView->isInEnterAnimation());
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Awards);
    // Back before the box opened: it goes at once and never shakes later.
    run(0.5);
    back();
    EXPECT_EQ(top(), "result");
    // Long enough for the drop and the 2 s rest that lead to a shake, so a timer left running by
    // the removed box would show up in the count.
    run(10);
    EXPECT_EQ(named->count("playBoxShake"), 0);
    EXPECT_EQ(named->count("playBoxDrop"), 1);
}

// The first press starts the level-up's exit. The second comes 0.1 s later, before the view is
// gone, and must not skip a step: the manager stays at the awards until the exit ends, and the
// banner follows without another press.
TEST_F(EndGameTest, BackDuringTheLevelUpExitDoesNothing) {
    me().cueCrr = 7;
    me().cues[7] = 0;
    endGame->makeAndShowView(result(false, true));
    run(0.1);
    back();
    run(1);
    ASSERT_EQ(top(), "levelup");
    back();
    run(0.1);
    back();  // still leaving
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Awards);
    run(0.2);
    EXPECT_EQ(top(), "banner");
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::ReadyToLeave);
    back();
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Left);
}

// The id is matched with textureID. Of 3, 999 and 3 only the unknown one is dropped, while the
// repeated id gives a card each time, so two are expected.
TEST_F(EndGameTest, HonorCardsComeForKnownIdsOnly) {
    HonorDataModel h;
    h.textureID = 3;
    h.title = "First win";
    h.description = "Won a match";
    App::_I_().config->honors.push_back(std::make_shared<const HonorDataModel>(h));
    MatchEndData d = result(false, false);
    d.newHonorsIDs = {3, 999, 3};
    endGame->makeAndShowView(d);
    // Shown and waiting cards are added together, because a card may still be queued behind
    // another.
    EXPECT_EQ(overlay->achievements->shown().size() + overlay->achievements->waitingCount(), 2u);
}

TEST_F(EndGameTest, TheBannerButtonEndsTheSequenceAndItsBackHandler) {
    // The sequence's part only: the cue shop it leads to is the shop's to test.
    int shopOpened = 0;
    // An assertion below returns from the test early, so the static opener is cleared by a
    // destructor. It is declared after shopOpened and is thus destroyed before the counter that
    // the lambda refers to.
    struct OpenerBack {
        ~OpenerBack() { CueShopLink::setOpener(nullptr); }
    } openerBack;
    CueShopLink::setOpener([&shopOpened] { ++shopOpened; });
    me().cueCrr = 7;
    me().cues[7] = 0;
    endGame->makeAndShowView(result(false, false));
    run(3);
    back();
    run(1);
    ASSERT_EQ(top(), "banner");
    auto banner = std::dynamic_pointer_cast<ExpiredCueComponent>(endGame->cueBanner()->popup());
    // Called directly instead of by a tap, so the result does not depend on where the button lies.
    banner->gotoCueShop();
    run(2);
    EXPECT_EQ(shopOpened, 1);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(endGame->stage(), EndGameManager::Stage::Left);
    EXPECT_EQ(screens->backHandlerCount(), baseHandlers);
    EXPECT_FALSE(overlay->tapLine());
}

// The first banner is due to go 5 s after its own sequence left. The second sequence starts 2 s
// into that time, so at 5.6 s the old timer has fired while the new banner is showing and must not
// be touched.
TEST_F(EndGameTest, EachSequenceRemovesOnlyItsOwnBanner) {
    me().cueCrr = 7;
    me().cues[7] = 0;
    endGame->makeAndShowView(result(false, false));
    back();
    run(1);
    back();  // first sequence leaves; its banner goes 5 s from now
    // The pointer is kept because the manager's cueBanner gives a different one once the next
    // sequence shows its own.
    auto first = endGame->cueBanner();
    run(2);
    endGame->makeAndShowView(result(false, false));
    back();
    auto second = endGame->cueBanner();
    ASSERT_TRUE(first && second && first != second);
    run(3.6);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(first->popup()));
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(second->popup()));
    // Only now does the second sequence leave, which starts the 5 s for its banner.
    back();
    run(5.6);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(second->popup()));
}

// Sign and colour follow the win, not the amount. A win with no change reads "+0" in green, while
// a loss with none reads a plain "0" in red. A loss of 12 reads "-12" whether it is passed as 12
// or as -12.
TEST_F(EndGameTest, ResultTextsAndColours) {
    struct Case {
        bool win;
        int cups;
        const char* text;
        std::uint32_t color;
    };
    for (const auto& c : {Case{true, 0, "+0", 0x00FF00}, Case{false, 0, "0", 0xFF0000},
                          Case{false, 12, "-12", 0xFF0000}, Case{true, 7, "+7", 0x00FF00}}) {
        SCOPED_TRACE(c.text);
        auto v = MatchResultsView::create(c.win, 25, c.cups);
        EXPECT_EQ(v->cupsComponent()->value(), c.text);
        EXPECT_EQ(v->cupsComponent()->valueLabel()->textFormat().color, c.color);
        EXPECT_EQ(v->xpLabel()->text(), "+25XP");
        EXPECT_EQ(v->statusGlow()->tint(), c.win ? 0x00FF00u : 0xFFFFFFu);
        EXPECT_EQ(v->statusImg()->texture(), picture(c.win ? "winner" : "loser"));
        EXPECT_FLOAT_EQ(v->modalStlye.alpha, 0.2f);
        EXPECT_EQ(v->modalStlye.color, 0x000000u);
    }
    EXPECT_EQ(MatchResultsView::cupsText(false, -12), "-12") << "the size of the change is shown";
}

TEST_F(EndGameTest, ResultEntryTakesItsPartsToTheirPlacesIn2Point4Seconds) {
    auto v = MatchResultsView::create(true, 25, 3);
    popups->showPopupInstance(v);
    EXPECT_EQ(named->count("playWin"), 1);
    EXPECT_FLOAT_EQ(v->xpLabel()->alpha(), 0);
    EXPECT_FLOAT_EQ(v->cupsComponent()->scaleX(), 0);
    // Halfway through, the glows have their final sizes, but the view still counts as entering
    // because its other parts are on their way.
    run(1.2);
    EXPECT_FLOAT_EQ(v->statusGlow()->scaleX(), 1);
    EXPECT_FLOAT_EQ(v->statusGlow2()->scaleX(), 0.8f);
    EXPECT_TRUE(v->isInEnterAnimation());
    // Brings the total to 2.45 s, just beyond the end of the entry.
    run(1.25);
    EXPECT_FALSE(v->isInEnterAnimation());
    EXPECT_FLOAT_EQ(v->xpLabel()->y(), 208);
    EXPECT_FLOAT_EQ(v->xpLabel()->alpha(), 1);
    EXPECT_FLOAT_EQ(v->cupsComponent()->scaleX(), 1);
    EXPECT_FLOAT_EQ(v->x(), 640);
    EXPECT_FLOAT_EQ(v->y(), 360);
    // The cups badge sits on the view's bottom edge.
    const auto cups = v->cupsComponent()->getBounds(v.get());
    EXPECT_NEAR(cups.y + cups.height, MatchResultsView::HEIGHT, 1);
    auto loss = MatchResultsView::create(false, 0, 0);
    popups->showPopupInstance(loss);
    EXPECT_EQ(named->count("playLose"), 1);
}

// The text and the glows are made only when the view is added to the stage, so its parts may be
// read after showPopupInstance and not before.
TEST_F(EndGameTest, LevelUpShowsTheLevelAndPlaysItsSoundOnce) {
    auto l = LevelUp::create(7);
    EXPECT_FALSE(l->built()) << "built when it reaches the stage";
    popups->showPopupInstance(l);
    ASSERT_TRUE(l->built());
    EXPECT_EQ(l->level()->text(), "7");
    EXPECT_EQ(l->title()->text(), "LEVEL UP");
    EXPECT_EQ(named->count("playLevelUp"), 1);
    run(0.7);
    EXPECT_FLOAT_EQ(l->scaleX(), 1);
    // The glows turn a full turn in 20 s, against each other.
    const float before = l->glow()->rotation();
    run(2.5);
    // The angle is in radians: 2.5 s of a 20 s turn is an eighth, about 0.785. The start angle is
    // subtracted because the glow has been turning since the view appeared.
    EXPECT_NEAR(l->glow()->rotation() - before, 2 * 3.14159265 * 2.5 / 20, 1e-3);
    EXPECT_NEAR(l->glow2()->rotation(), -l->glow()->rotation(), 1e-3);
    EXPECT_EQ(stage->hitTest({640, 360}), popups->current()->wall().get()) << "taps reach its wall";
    popups->removePopup(l);
    // The exit ends between 0.1 and 0.25 s after removal, and the turning has to stop with it.
    run(0.1);
    EXPECT_TRUE(l->parent());
    run(0.15);
    EXPECT_FALSE(l->parent());
    EXPECT_FALSE(l->isTurning());
    EXPECT_EQ(named->count("playLevelUp"), 1);
}

// The packs stand 135 apart around x 165: three begin at 165 - 135 = 30 and five at 165 - 270 =
// -105. Twelve gold draws five packs, while the title still reads 12. Zero gold gives a title and
// no pack.
TEST_F(EndGameTest, GoldCardDrawsAtMostFivePacksAndTheFullAmount) {
    struct Case {
        int gold;
        std::vector<float> xs;
    };
    for (const auto& c : {Case{1, {165}}, Case{3, {30, 165, 300}}, Case{12, {-105, 30, 165, 300, 435}}, Case{0, {}}}) {
        SCOPED_TRACE(c.gold);
        auto g = GoldAward::create(c.gold);
        EXPECT_EQ(g->title()->text(), std::to_string(c.gold) + "GOLD");
        ASSERT_EQ(g->packs().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(g->packs()[i]->x(), c.xs[i]);
            EXPECT_FLOAT_EQ(g->packs()[i]->y(), 179);
        }
        g->setScale(0.5f);
        // The size is fixed at 862 by 418 and reported with the scale applied. It does not grow
        // with packs that reach beyond the left edge, as with 12 gold.
        EXPECT_FLOAT_EQ(g->width(), 431);
        EXPECT_FLOAT_EQ(g->height(), 209);
    }
}

class BoxTest : public EndGameTest {
protected:
    std::shared_ptr<BoxAward> show(BoxDataModel b, double random = 0.0) {
        // The number is captured by value because the box calls the source later, after this
        // method has returned.
        auto view = BoxAward::create(std::move(b), [random] { return random; });
        view->listenForBackPress = false;
        popups->showPopupInstance(view);
        return view;
    }
    // A card's top, from the top edge of the screen.
    static float topOf(platform::DisplayObject& card) { return card.y() + 360; }
};

// The list is taken from its end: cue 1 lands first at the bottom, then 9, then 7 at the top. The
// places are 239 apart, which is the card height of 229 and a gap of 10, so the lowest card ends
// at 707, still on the screen.
TEST_F(BoxTest, ThreeShardCardsComeLastFirstThenTheGoldOnATap) {
    auto b = show(box({7, 9, 1}, 2));
    EXPECT_EQ(named->count("playBoxDrop"), 1);
    run(1);
    EXPECT_EQ(b->state(), BoxAward::State::Shaking);
    tap(*b->hitArea());
    EXPECT_EQ(b->state(), BoxAward::State::Opening);
    EXPECT_TRUE(b->boxComponent()->opened());
    run(0.6);
    EXPECT_EQ(named->count("playCoverOpen"), 1);
    // Now 1.05 s after the tap: one card has been made but has not yet come to rest, so its place
    // is checked only after the next wait.
    run(0.45);
    ASSERT_EQ(b->shardAwards().size(), 1u);
    EXPECT_EQ(b->shardAwards()[0]->cueId(), 1u) << "the last entry first";
    run(0.55);
    EXPECT_FLOAT_EQ(topOf(*b->shardAwards()[0]), 478);
    run(1.2);
    ASSERT_EQ(b->shardAwards().size(), 3u);
    EXPECT_FLOAT_EQ(topOf(*b->shardAwards()[1]), 239);
    EXPECT_FLOAT_EQ(topOf(*b->shardAwards()[2]), 0);
    EXPECT_EQ(b->shardAwards()[2]->cueId(), 7u);
    EXPECT_EQ(named->count("playShardsWin"), 3);
    EXPECT_EQ(b->state(), BoxAward::State::WaitingForGoldTap);
    // With shards and gold together a second tap is needed. It clears the cards at once, and the
    // gold follows between 0.9 and 1.6 s later.
    tap(*b->hitArea());
    EXPECT_TRUE(b->shardAwards().empty());
    run(0.9);
    EXPECT_FALSE(b->goldAward());
    run(0.7);
    ASSERT_TRUE(b->goldAward());
    EXPECT_EQ(b->goldAward()->packs().size(), 2u);
    EXPECT_FLOAT_EQ(topOf(*b->goldAward()), 219);
    EXPECT_EQ(named->count("playGoldWin"), 1);
    EXPECT_EQ(b->state(), BoxAward::State::Done);
    EXPECT_FALSE(b->hitArea()->touchable()) << "the next tap reaches the wall";
    EXPECT_EQ(stage->hitTest({640, 360}) != b->hitArea().get(), true);
}

// Without shards there is nothing to clear away, so the opening tap alone leads to the gold and
// the state that waits for a second tap is passed over.
TEST_F(BoxTest, GoldOnlyComesTwoSecondsAfterTheTapWithoutAnother) {
    auto b = show(box({}, 4));
    run(1);
    tap(*b->hitArea());
    run(1.9);
    EXPECT_FALSE(b->goldAward());
    run(0.7);
    ASSERT_TRUE(b->goldAward());
    EXPECT_EQ(b->state(), BoxAward::State::Done);
}

// Zero gold means no card and no waiting state: the box is done once its last shard card is out.
TEST_F(BoxTest, ShardsOnlyAreDoneAfterTheLastCard) {
    auto b = show(box({9}, 0));
    run(1);
    tap(*b->hitArea());
    run(1.6);
    EXPECT_EQ(b->shardAwards().size(), 1u);
    EXPECT_EQ(b->state(), BoxAward::State::Done);
    EXPECT_FALSE(b->goldAward());
}

// Cue 9 comes first and the unknown id is the last one handled, so the box must still reach its
// done state when the final entry yields no card.
TEST_F(BoxTest, AShardOfAnUnknownCueIsSkipped) {
    auto b = show(box({4242, 9}, 0));
    run(1);
    tap(*b->hitArea());
    run(3);
    ASSERT_EQ(b->shardAwards().size(), 1u);
    EXPECT_EQ(b->shardAwards()[0]->cueId(), 9u);
    EXPECT_EQ(b->state(), BoxAward::State::Done);
}

// The drop takes 0.8 s. A tap at 0.2 s ends it by putting the box, its rays and its shadow at
// their final values, and the opening starts from there. The rest that would lead to a shake must
// not begin.
TEST_F(BoxTest, ATapDuringTheDropOpensAtTheFinalPlaceAndNeverShakes) {
    auto b = show(box({}, 1));
    run(0.2);
    tap(*b->hitArea());
    EXPECT_FLOAT_EQ(b->boxComponent()->y(), 0);
    EXPECT_FLOAT_EQ(b->boxComponent()->rotation(), 0);
    EXPECT_FLOAT_EQ(b->rays()->alpha(), 1);
    EXPECT_FLOAT_EQ(b->shadow()->alpha(), 1);
    EXPECT_FALSE(b->isInEnterAnimation());
    run(10);
    EXPECT_EQ(named->count("playBoxShake"), 0);
}

TEST_F(BoxTest, ShakesTwoToSixTimesByTheRandomSourceAfterTwoSecondsOfRest) {
    for (double r : {0.0, 0.5, 0.99}) {
        SCOPED_TRACE(r);
        // The sound counter runs on through the whole test, so each round compares with its own
        // start.
        const int before = named->count("playBoxShake");
        auto b = show(box({}, 1), r);
        // Landing takes 0.8 s, so this stops 0.1 s before the rest is over, and the next 0.2 s
        // step past it.
        run(0.8 + 1.9);
        EXPECT_EQ(named->count("playBoxShake"), before) << "2 s of rest after landing";
        run(0.2);
        EXPECT_EQ(named->count("playBoxShake"), before + 1);
        EXPECT_EQ(b->shakeRuns(), 2 + static_cast<int>(r * 5));
        // The shake, then 2 s of rest, then the next.
        run(b->shakeRuns() * 0.1 + 2.1);
        // Each run lasts 0.1 s. With two runs the first shake starts at 2.8 s and ends at 3.0 s,
        // the next starts at 5.0 s, and the clock now stands at 5.2 s.
        EXPECT_EQ(named->count("playBoxShake"), before + 2);
        popups->removePopup(b);
        run(10);
        EXPECT_EQ(named->count("playBoxShake"), before + 2) << "no shake once removed";
        EXPECT_FALSE(b->rays()->isTurning());
    }
}

TEST_F(BoxTest, RaysTurnAgainstEachOther) {
    auto b = show(box({}, 1));
    const float a = b->rays()->first()->rotation(), c = b->rays()->second()->rotation();
    run(1);
    // In one second the first layer turns 0.33 radians, and the second turns the other way at 0.66
    // of that speed, about -0.218. Differences are compared, so the start angles do not matter.
    EXPECT_NEAR(b->rays()->first()->rotation() - a, 0.33, 1e-3);
    EXPECT_NEAR(b->rays()->second()->rotation() - c, -0.66 * 0.33, 1e-3);
    EXPECT_FLOAT_EQ(b->rays()->rotation(), 0.2f);
}

TEST_F(BoxTest, ShardCardReadsAndMirrors) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        if (rtl) setFarsi();
        auto card = ShardsAward::create(cueOf(7), 2, 7);
        // Read after the language switch, so the expected texts belong to the language the card
        // was built with.
        const auto& s = App::_I_().languages->STRINGS();
        EXPECT_EQ(card->shardsLabel()->text(), "2" + s.shardsCapitals);
        const auto cue = card->cuePicture()->getBounds(card.get());
        const auto name = card->nameLabel()->getBounds(card.get());
        const auto req = card->requirementsLabel()->getBounds(card.get());
        if (!rtl) {
            EXPECT_EQ(card->shardsLabel()->text(), "2 SHARD!");
            EXPECT_EQ(card->requirementsLabel()->text(), "Shard 7/20\nLevel 3");
            EXPECT_NEAR(name.x, cue.x, 1);
            // The card is 893 wide and the block's centre lies 78 from its trailing edge: 893 - 78
            // = 815 here, and 78 when mirrored.
            EXPECT_NEAR(req.x + req.width / 2, 815, 1);
            EXPECT_GT(card->cuePicture()->scaleX(), 0);
        } else {
            // The two languages order the line differently: English puts the word before the
            // count, Farsi puts it after. The 20 and the 3 come from the catalogue entry of cue 7.
            EXPECT_EQ(card->requirementsLabel()->text(), "7/20" + s.shards + "\n" + s.level + "3");
            EXPECT_NEAR(name.x + name.width, cue.x + cue.width, 1);
            EXPECT_NEAR(req.x + req.width / 2, 78, 1);
            // The picture is enlarged 1.66 times, and mirroring changes only the sign of that
            // scale.
            EXPECT_FLOAT_EQ(card->cuePicture()->scaleX(), -1.66f);
        }
        EXPECT_FLOAT_EQ(card->width(), 893);
        EXPECT_FLOAT_EQ(card->height(), 229);
        EXPECT_NEAR(card->stats()->rows()[1]->shownWidth(), card->stats()->rows()[1]->barWidth(), 0.01);
    }
}

} // namespace
