// The cards, popups and fields laid out with the packaged pictures, in both
// directions and on both screen shapes: their parts stay inside the view that
// holds them and clear of the neighbours they are meant to stand apart from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../cue/CueTestSupport.h"
#include "billiard/multi/MatchEndData.h"
#include "MainScene.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "data/model/HonorDataModel.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/TextInputComponent.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/endgame/GoldAward.h"
#include "ui/endgame/LevelUp.h"
#include "ui/endgame/MatchResultsView.h"
#include "ui/endgame/ShardsAward.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/popups/PopUpObject.h"
#include "ui/popups/TextPopup.h"
#include "ui/popups/UpdatePopup.h"

namespace {

using platform::Rectangle;

// Gives position and size as "(x, y width x height)", so a failed check prints the numbers needed
// to see how far a part is out.
std::string str(const Rectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// `inner` lies inside `outer`, `margin` in from each side.
testing::AssertionResult inside(const Rectangle& inner, const Rectangle& outer, float margin = 0) {
    // Absorbs float rounding from nested transforms. With an outer x of 0 and a margin of 2, an
    // inner x of 1.995 still passes while 1.9 fails.
    constexpr float slack = 0.01f;
    if (inner.x + slack >= outer.x + margin && inner.y + slack >= outer.y + margin &&
        inner.x + inner.width <= outer.x + outer.width - margin + slack &&
        inner.y + inner.height <= outer.y + outer.height - margin + slack)
        return testing::AssertionSuccess();
    // Both rectangles must already be in the same coordinate space, because the message and the
    // test above compare raw numbers.
    return testing::AssertionFailure() << str(inner) << " runs outside " << str(outer) << " (margin " << margin << ")";
}

// The two boxes share no area.
testing::AssertionResult apart(const Rectangle& a, const Rectangle& b) {
    // The overlap on one axis is the smaller far edge minus the larger near edge, and it goes
    // negative across a gap: spans 0 to 100 and 110 to 200 give 100 - 110 = -10.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Being clear on one axis is enough, so boxes stacked vertically pass even when they share all
    // their columns. Boxes that merely touch, or overlap by no more than 0.01, also count as
    // apart.
    if (w <= 0.01f || h <= 0.01f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << str(a) << " and " << str(b) << " overlap by " << w << " x " << h;
}

// Drawn: the object and all its parents visible and not transparent.
bool shown(const platform::DisplayObject& o) {
    // Visibility is inherited, so the walk climbs from the object to its topmost parent and a
    // single hidden or fully transparent ancestor makes the answer false. An object without a
    // parent is judged by its own flags alone.
    for (const platform::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

// A stage width with the label that the failure trace prints for it. The height is 720 for each
// shape.
struct Shape {
    int width;
    const char* name;
};
// With the height of 720 these widths give the named ratios: 1280 / 720 is 16:9 and 960 / 720 is
// 4:3.
const Shape SHAPES[] = {{1280, "16:9"}, {960, "4:3"}};

// Fixture that puts the app into one language and screen shape at a time and runs the same checks
// in each combination.
class PicturesFit : public PicturesTest {
protected:
    // The language and the screen shape, with that language's pictures.
    void use(bool farsi, const Shape& shape) {
        // The size and language are set before the pictures are loaded and before a test body
        // builds its component, so each component is created under the layout being checked.
        App::onStageResized(shape.width, 720);
        App::_I_().languages->language(farsi ? 2 : 1);
        loadPictures(farsi);
        auto& assets = *App::_I_().assets;
        // These folders are queued on top of what loadPictures() brings in.
        assets.enqueue(std::vector<std::string>{"assets/honors", "assets/signup", "assets/shop"});
        bool loaded = false;
        // Loading reports progress through the callback, and a ratio of 1 marks the end. The
        // callback writes to a local by reference, so the wait below has to finish within this
        // function.
        assets.loadQueue([&](double r) { loaded = r >= 1; });
        // Nothing else drives the frame clock here, so the loop steps it by hand. The cap of 2000
        // steps, about 33 simulated seconds, turns a stalled load into a failed assertion instead
        // of a hang.
        for (int i = 0; i < 2000 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
    }
    static EndGameManager& endGameOf() { return *App::_I_().endGame; }
    template <class F>
    void eachLayout(F f) {
        // Four passes: English 16:9, English 4:3, Farsi 16:9, Farsi 4:3. A fatal assertion inside
        // `f` returns from that call only, so the remaining layouts still run.
        for (bool farsi : {false, true})
            for (const auto& shape : SHAPES) {
                // Tags each failure in this pass with its layout, for example "Farsi 4:3", since
                // the same expectation line runs four times.
                SCOPED_TRACE(std::string(farsi ? "Farsi " : "English ") + shape.name);
                // An ASSERT inside use() only leaves use() itself. This wrapper passes the failure
                // on and stops before `f` measures a layout whose pictures did not load.
                ASSERT_NO_FATAL_FAILURE(use(farsi, shape));
                f(farsi, shape);
            }
    }
};

TEST_F(PicturesFit, TheShardCardHoldsItsCueNameAndEveryStatRow) {
    eachLayout([&](bool, const Shape&) {
        auto card = ShardsAward::create(cueOf(7), 2, 7);
        const Rectangle frame{0, 0, 893, 229};
        // The plate's border is 2 thick.
        const Rectangle plate{2, 4, 889, 223};
        // Bounds are taken relative to the card, so they can be compared with the frame and plate
        // without placing the card on a stage.
        const auto cue = card->cuePicture()->getBounds(card.get());
        const auto name = card->nameLabel()->getBounds(card.get());
        const auto stats = card->stats()->getBounds(card.get());
        const auto req = card->requirementsLabel()->getBounds(card.get());
        EXPECT_TRUE(inside(cue, frame)) << "cue";
        EXPECT_TRUE(inside(name, plate)) << "name";
        EXPECT_TRUE(inside(stats, plate)) << "stats";
        EXPECT_TRUE(inside(req, plate)) << "requirements";
        // The last row is measured on its own as well as the whole stats block, and back() needs
        // at least one row to exist.
        EXPECT_TRUE(inside(card->stats()->rows().back()->getBounds(card.get()), plate)) << "last stat row";
        EXPECT_TRUE(apart(cue, stats)) << "cue and stats";
        EXPECT_TRUE(apart(cue, name)) << "cue and name";
        EXPECT_TRUE(apart(stats, req)) << "stats and requirements";
        EXPECT_TRUE(apart(name, stats)) << "name and stats";
        EXPECT_TRUE(apart(card->shardsLabel()->getBounds(card.get()), cue)) << "shards won and cue";
    });
}

TEST_F(PicturesFit, TheExpiredCueBannersCueEndsBeforeItsCharge) {
    eachLayout([&](bool, const Shape&) {
        me().cues[7] = 0;
        auto banner = ExpiredCueComponent::create(7);
        const Rectangle frame{0, 0, 800, 78};
        const auto cue = banner->cuePicture()->getBounds(banner.get());
        const auto charge = banner->chargeView()->getBounds(banner.get());
        const auto title = banner->title()->getBounds(banner.get());
        const auto button = banner->button()->getBounds(banner.get());
        // The margin of 2 keeps the cue within x 2 to 798 and y 2 to 76 of the 800 x 78 banner.
        EXPECT_TRUE(inside(cue, frame, 2)) << "cue";
        EXPECT_TRUE(apart(cue, charge)) << "cue and charge";
        EXPECT_TRUE(apart(cue, title)) << "cue and title";
        EXPECT_TRUE(apart(cue, button)) << "cue and button";
        EXPECT_TRUE(apart(charge, button)) << "charge and button";
    });
}

TEST_F(PicturesFit, TheGoldCardHoldsItsPacksUnderItsTitle) {
    eachLayout([&](bool, const Shape&) {
        for (int gold : {1, 2, 3}) {
            SCOPED_TRACE(gold);
            auto card = GoldAward::create(gold);
            const Rectangle frame{0, 0, 431, 209};
            const auto title = card->title()->getBounds(card.get());
            // Fatal on purpose: one pack per unit of `gold` is expected, and the loop below would
            // check nothing if the list were empty.
            ASSERT_EQ(card->packs().size(), static_cast<std::size_t>(gold));
            for (std::size_t i = 0; i < card->packs().size(); ++i) {
                const auto pack = card->packs()[i]->getBounds(card.get());
                EXPECT_TRUE(inside(pack, frame, 2)) << "pack " << i;
                EXPECT_TRUE(apart(pack, title)) << "pack " << i << " and the title";
                // Each pack is compared with the one before it, so three packs give two
                // comparisons: 1 with 0, and 2 with 1.
                if (i > 0) {
                    EXPECT_TRUE(apart(pack, card->packs()[i - 1]->getBounds(card.get()))) << "packs " << i;
                }
            }
        }
    });
}

TEST_F(PicturesFit, TheLevelUpStandsAloneOverTheResult) {
    eachLayout([&](bool, const Shape&) {
        MatchEndData d;
        d.isWin = true;
        d.xpDelta = 25;
        d.cupsDelta = 12;
        d.leveledUp = true;
        endGameOf().makeAndShowView(d);
        run(3);
        // The first back key moves on from the result, after which the level-up is expected as the
        // current popup.
        screens->onBackKey();
        run(1);
        auto wrapper = popups->current();
        ASSERT_TRUE(wrapper);
        auto level = std::dynamic_pointer_cast<LevelUp>(wrapper->popup());
        ASSERT_TRUE(level);
        auto result = std::dynamic_pointer_cast<MatchResultsView>(endGameOf().getView()->popup());
        ASSERT_TRUE(result);
        // The level-up and the result are separate popups, so their bounds are taken relative to
        // the stage, the space they share.
        const auto title = level->title()->getBounds(stage.get());
        const std::vector<platform::DisplayObject*> parts{result->statusImg().get(), result->xpLabel().get(),
                                                          result->cupsComponent().get()};
        for (auto* part : parts) {
            SCOPED_TRACE(part->name());
            // A part that is hidden, itself or through a parent, cannot clash on screen and is
            // passed over. Only parts still drawn must keep clear of the title and star.
            if (shown(*part)) {
                EXPECT_TRUE(apart(title, part->getBounds(stage.get()))) << "LEVEL UP over the result";
                EXPECT_TRUE(apart(level->star()->getBounds(stage.get()), part->getBounds(stage.get())))
                    << "the star over the result";
            }
        }
        // Closed, the result comes back for the leave.
        screens->onBackKey();
        run(1);
        EXPECT_TRUE(shown(*result->statusImg()));
        // This last back key is the leave, so the next layout does not begin with this result
        // still open.
        screens->onBackKey();
        run(1);
    });
}

TEST_F(PicturesFit, TheUpdatePopupsButtonsStandApartInsideIt) {
    eachLayout([&](bool, const Shape&) {
        UpdatePopup popup;
        const Rectangle frame{0, 0, popup.width(), popup.height()};
        const auto update = popup.updateButton()->getBounds(&popup);
        const auto store = popup.storeButton()->getBounds(&popup);
        EXPECT_TRUE(apart(update, store));
        // The gap is the larger left edge minus the smaller right edge, which works whichever
        // button comes first. Buttons at 40 to 200 and 220 to 380 give 220 - 200 = 20, and the
        // least accepted is 10.
        EXPECT_GE(std::max(update.x, store.x) - std::min(update.x + update.width, store.x + store.width), 10)
            << "gap between " << str(update) << " and " << str(store);
        EXPECT_TRUE(inside(update, frame, 2)) << "update";
        EXPECT_TRUE(inside(store, frame, 2)) << "store";
        EXPECT_TRUE(apart(update, popup.messageLabel()->getBounds(&popup)));
        EXPECT_TRUE(apart(store, popup.messageLabel()->getBounds(&popup)));
    });
}

// A back end that finds the client too old answers before the language's
// pictures are loaded: the update popup's buttons are among the first ones.
TEST_F(PicturesFit, TheUpdatePopupsButtonsComeWithTheFirstPictures) {
    // A manager of its own, filled only from the preload list, so textures the app's manager
    // already holds cannot satisfy the lookups below.
    auto first = std::make_shared<AdvancedAssetManager>(1, false, 720);
    platform::FrameClock clock;
    first->setClock(clock);
    first->enqueue(MainScene::preloadImages());
    bool loaded = false;
    first->loadQueue([&](double r) { loaded = r >= 1; });
    for (int i = 0; i < 1000 && !loaded; ++i) clock.advanceTime(1.0 / 60);
    ASSERT_TRUE(loaded);
    for (const char* name : {"update-btn", "cafebazaar-btn", "popup_bg"}) EXPECT_TRUE(first->getTexture(name)) << name;
}

TEST_F(PicturesFit, TheHonorPictureStaysOutOfTheTextColumn) {
    eachLayout([&](bool farsi, const Shape&) {
        HonorDataModel h;
        h.textureID = 5;
        h.title = farsi ? "گام نخست" : "First steps";
        h.description = farsi ? "اولین بازی خود را ببرید." : "Win your first match against another player.";
        h.energy = 5;
        h.gold = 100;
        auto card = std::make_shared<AchievementNotification>(h);
        const Rectangle frame{0, 0, 420, card->height()};
        const auto icon = card->icon()->getBounds(card.get());
        // The text column starts 98 from the leading edge.
        const Rectangle column = farsi ? Rectangle{0, 0, 420 - 98, card->height()} : Rectangle{98, 0, 322, card->height()};
        EXPECT_TRUE(inside(icon, Rectangle{0, 0, 420, 92}, 2)) << "icon";
        // The columns mirror each other: 98 to 420 in English, 0 to 322 in Farsi. The icon
        // therefore has to fit the remaining strip of 98 on the leading side.
        EXPECT_TRUE(apart(icon, column)) << "icon and text column";
        EXPECT_TRUE(inside(card->titleLabel()->getBounds(card.get()), frame)) << "title";
        EXPECT_TRUE(apart(icon, card->titleLabel()->getBounds(card.get()))) << "icon and title";
        EXPECT_TRUE(apart(icon, card->descriptionLabel()->getBounds(card.get()))) << "icon and description";
        EXPECT_TRUE(apart(icon, card->rewardRow()->getBounds(card.get()))) << "icon and reward";
    });
}

TEST_F(PicturesFit, TypedAndPromptTextsSitInsideTheirFieldsFrame) {
    eachLayout([&](bool farsi, const Shape&) {
        const auto& s = App::_I_().languages->STRINGS();
        auto field = TextInputComponent::create(s.username, "username-icon", s.enter4to12AlphaNumetric);
        // The frame's border is 2 thick.
        const auto frame = field->frame()->getBounds(field.get());
        // Two units come off each side, hence 4 off the width and the height.
        const Rectangle inner{frame.x + 2, frame.y + 2, frame.width - 4, frame.height - 4};
        EXPECT_TRUE(inside(field->icon()->getBounds(field.get()), inner)) << "icon";
        EXPECT_TRUE(inside(field->input()->promptLabel()->getBounds(field.get()), inner)) << "prompt";
        field->setText(farsi ? "گیتی‌پژوه" : "Jupiter");
        // Validated before measuring, so the bounds read next belong to the text just set.
        field->input()->validate();
        EXPECT_TRUE(inside(field->input()->label()->getBounds(field.get()), inner)) << "typed text";
    });
}

TEST_F(PicturesFit, APopupWiderThanTheScreenIsShrunkToFitIt) {
    eachLayout([&](bool, const Shape& shape) {
        auto popup = std::make_shared<TextPopup>("A few\nlines");
        popups->showPopupInstance(popup);
        run(1);
        const Rectangle screen{0, 0, static_cast<float>(shape.width), 720};
        EXPECT_TRUE(inside(popup->getBounds(stage.get()), screen)) << "the popup";
        EXPECT_TRUE(inside(popup->closeButton()->getBounds(stage.get()), screen)) << "its close button";
        EXPECT_TRUE(inside(popup->scroller()->getBounds(stage.get()), screen)) << "its text";
        // A popup that fits keeps its size.
        auto wrapper = popups->current();
        ASSERT_TRUE(wrapper);
        // Measured in its own space, the popup's width leaves out the wrapper's scaling. A popup
        // 1000 wide would keep scale 1 on the 1280 screen and need a smaller one on the 960
        // screen.
        if (popup->getBounds(popup.get()).width <= shape.width) EXPECT_FLOAT_EQ(wrapper->fitScale(), 1);
        else EXPECT_LT(wrapper->fitScale(), 1);
        // Clears the popup before the next layout, whose own popup must be the one current()
        // returns.
        popups->purge();
    });
}

} // namespace
