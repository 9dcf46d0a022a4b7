// The profile views on the packaged pictures: the experience bar, the cue
// card's battery, the statistics, the honors grid and its bubble, the own
// profile popup with its request and account link, the public profile's
// friendship section over the real friends service, and the ways the main
// menu and the match header open them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UiFixture.h"

#include "data/local/UserPreferences.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "platform/controls/Button.h"
#include "platform/runtime/AppFolders.h"
#include "ui/account/EditPasswordPopup.h"
#include "ui/account/EditTextPopup.h"
#include "ui/badges/CupsComponent.h"
#include "ui/cue/CueShopLink.h"
#include "ui/hud/MatchViews.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/profile/HonorInformation.h"
#include "ui/profile/HonorsGainedItemRenderer.h"
#include "ui/profile/HonorsPanel.h"
#include "ui/profile/PlayerProfileErrorCodes.h"
#include "ui/profile/PrivatePlayerProfilePopup.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileCueComponent.h"
#include "ui/profile/ProfileLinks.h"
#include "ui/profile/ProfileStats.h"
#include "ui/profile/PublicPlayerProfilePopup.h"
#include "ui/profile/XPbar.h"

namespace {

// An accepted reply with an empty "d", for the tests that only need the request finished. Nothing
// in it changes the own record that SetUp filled.
const char* const ANSWER_OK = R"({"v":3.211,"d":{}})";

// Puts a payload into the envelope of an accepted reply, under "d". The refusals in the tests
// below carry "err" in its place.
std::string answer(const nlohmann::json& d) { return nlohmann::json{{"v", 3.211}, {"d", d}}.dump(); }

// A player's record as the service would send it. The tests read these figures back: 2 wins of 3
// games show as "2 / 3" and 66%, and "cc" picks cue 5. In "h" a bare number is an honor held once
// and an object carries a count, so this player has honor 2 once and honor 6 twice.
nlohmann::json player(std::uint32_t id, const char* name) {
    return {{"id", id}, {"u", name}, {"a", 3}, {"l", 5}, {"cp", 900}, {"gp", 3}, {"w", 2}, {"cc", 5},
            {"h", {2, {{"id", 6}, {"c", 2}}}}};
}

// Gives each test real pictures, a small catalogue and a logged-in user, with a scripted transport
// in place of the network. Requests wait in the transport until the test answers or fails them, so
// a test can look at the state in between.
class ProfilesTest : public UiTest {
protected:
    // The base SetUp comes first because everything after it works on the App. The ASSERT in the
    // middle leaves only this function, with the transport and the records still unset.
    void SetUp() override {
        UiTest::SetUp();
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        App& app = App::_I_();
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/pprofile", "assets/avatars",
                                                     "assets/honors", "assets/cues", "assets/tournaments", "assets-en"});
        // Set once the loader reports a ratio of 1 or more, and never cleared again by a later
        // report.
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        // Loading moves on with the frame clock, so the clock is stepped by hand. The loop stops
        // as soon as the queue is done and gives up after 900 steps, which is 15 seconds of frame
        // time, so a queue that never finishes fails the ASSERT below and does not hang the run.
        for (int i = 0; i < 900 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
        // Shared with the controller made on the next line: the controller sends through it, while
        // the tests read its requests and answer them.
        transport = std::make_shared<ScriptedTransport>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        app.api->setToken(std::string("tok"));
        auto cue = [](std::uint32_t id, std::uint32_t charge) {
            auto c = std::make_shared<CueDataModel>();
            c->id = id;
            c->name = "cue " + std::to_string(id);
            c->charge = charge;
            return std::shared_ptr<const CueDataModel>(c);
        };
        // Only cues 1 and 5 exist here, so the tests may look up no other id. Cue 5's charge of 50
        // is the second number in labels such as "18/50".
        app.config->standCues = {cue(1, 0), cue(5, 50)};
        // Honors 1 to 9, with the id also in the title. A tile's title therefore tells which honor
        // it stands for, and an id such as 99 is surely not in the catalogue.
        for (int i = 1; i <= 9; ++i) {
            auto h = std::make_shared<HonorDataModel>();
            h->textureID = i;
            h->title = "Honor " + std::to_string(i);
            h->description = "What honor " + std::to_string(i) + " was given for.";
            app.config->honors.push_back(h);
        }
        app.preferences->setIsUserGuest(false);
        // The own record the tests compare with: id 12, level 7, 120 of 500 experience, 1250 cups,
        // 12 wins of 30 games, and cue 5 in use with 18 of its charge left.
        app.user->updateFromVO({{"id", 12}, {"u", "Anna"}, {"a", 4}, {"l", 7}, {"x", 120}, {"xl", 500}, {"cp", 1250},
                                {"gp", 30}, {"w", 12}, {"cc", 5}, {"c", {{{"cid", 5}, {"cc", 18}}}}});
        // The shops are replaced by counters, so a test can tell how often one was asked for
        // without opening it. Both functions capture this fixture and must be taken out again in
        // TearDown.
        CueShopLink::setOpener([this] { ++cueShops; });
        // Returning true reports the shop as opened.
        PrivatePlayerProfileUI::avatarShopOpener() = [this] {
            ++avatarShops;
            return true;
        };
    }
    // The openers go first, since they point into this fixture and would outlive it. The guest
    // file is deleted while the App still exists, so a guest flag set by one test does not reach
    // the next, and the folders are reset only after the base has finished with them.
    void TearDown() override {
        CueShopLink::setOpener(nullptr);
        PrivatePlayerProfileUI::avatarShopOpener() = nullptr;
        if (App::hasInstance() && App::_I_().preferences) App::_I_().preferences->deleteGuestFile();
        UiTest::TearDown();
        platform::AppFolders::reset();
    }
    std::shared_ptr<FriendsManager> friends() { return FriendsManager::instance(); }
    // The friends list as the back end would give it.
    void setFriends(const nlohmann::json& lists) {
        // Starts from three empty lists, so a relation that the caller leaves out is gone and not
        // left from the call before. Each list also gets a higher "ft" than the last: a first call
        // with only "f" gives "ft" 1, that "f", and empty "s" and "p".
        nlohmann::json full = {{"ft", ++friendsTime}, {"f", nlohmann::json::array()}, {"s", nlohmann::json::array()},
                               {"p", nlohmann::json::array()}};
        for (auto& [k, v] : lists.items()) full[k] = v;
        friends()->friendsList->updateFromDataObject(full);
    }
    // The last part of the newest request's address, with its slash, such as "/addFriend". At
    // least one request must have been sent, because back() on an empty list is undefined.
    std::string lastPath() const {
        const auto& url = transport->requests.back().url;
        return url.substr(url.rfind('/'));
    }
    // Names the two friendship buttons, left then right, as a player would see them. A button that
    // is null, has no parent or is hidden reads as "-", so one comparison covers both which
    // buttons show and which do not.
    static std::vector<std::string> buttonNames(const PublicPlayerProfilePopup& p) {
        std::vector<std::string> out;
        for (const auto& b : {p.leftFriendButton(), p.rightFriendButton()})
            out.push_back(b && b->parent() && b->visible() ? b->name() : "-");
        return out;
    }

    std::shared_ptr<ScriptedTransport> transport;
    // They start at 0 in every test, because the test framework makes a new fixture object for
    // each one.
    int cueShops = 0, avatarShops = 0, friendsTime = 0;
};

// ---------------------------------------------------------------- experience bar

struct FillCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold no
    // spaces.
    const char* name;
    std::uint32_t xp, max;
    float expected;  // in units of the filler, W = 296
};

class XPbarFill : public ProfilesTest, public ::testing::WithParamInterface<FillCase> {};

// The fill is 1 plus the filler's width times the share reached. For 120 of 500 that is 1 + 296 *
// 0.24 = 72.04. The share stops at 1, so 600 of 500 gives 297 like an exact 500, and a maximum of
// 0 gives 1 with no division by zero.
TEST_P(XPbarFill, RevealsOnePlusTheShareOfTheFiller) {
    const auto& c = GetParam();
    auto bar = XPbar::create(c.xp, c.max);
    ASSERT_TRUE(bar->filler()->texture());
    const float W = static_cast<float>(bar->filler()->texture()->width());
    // The expected values are worked out with 296 in the table, so a picture of another width has
    // to stop the test here and not show up as wrong fills.
    ASSERT_EQ(W, 296.f) << "the filler picture the figures below assume";
    EXPECT_NEAR(bar->shownFill(), c.expected, 0.01f);
    // What is drawn of the filler is that much of it, from the leading end.
    stage->addChild(bar);
    const auto drawn = bar->filler()->getBounds(bar.get());
    // A full bar has a fill of 297, one more than the picture is wide, so the drawn width is
    // compared with the smaller of the two.
    EXPECT_NEAR(drawn.width, std::min(c.expected, W), 0.5f);
    EXPECT_NEAR(drawn.x, XPbar::FILLER_INSET_X, 0.5f);
}

// The last argument names each case after its own text, so a failure reads "part" or "beyond" and
// not a bare index.
INSTANTIATE_TEST_SUITE_P(Profiles, XPbarFill,
                         ::testing::Values(FillCase{"nothing_yet", 0, 500, 1}, FillCase{"part", 120, 500, 1 + 296 * 0.24f},
                                           FillCase{"exactly_full", 500, 500, 297}, FillCase{"beyond", 600, 500, 297},
                                           FillCase{"no_maximum", 120, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ProfilesTest, XPbarLabelReadsTheWordFirstInEnglishAndTheNumbersFirstInFarsi) {
    auto bar = XPbar::create(120, 500);
    EXPECT_EQ(bar->label()->text(), "XP 120 / 500");
    // Its trailing edge 10 inside the bar's trailing end.
    const auto box = bar->label()->getBounds(bar.get());
    EXPECT_NEAR(box.x + box.width, bar->width() - XPbar::LABEL_INSET, 0.5f);
    bar->updateData(0, 500);
    EXPECT_EQ(bar->label()->text(), "XP 0 / 500");

    // The language is switched before a second bar is made, and the checks below read only that
    // new bar. The first one keeps the text and the sides it was built with.
    setFarsi();
    const std::string word = App::_I_().languages->STRINGS().XP;
    auto rtl = XPbar::create(120, 500);
    EXPECT_EQ(rtl->label()->text(), "120 / 500 " + word);
    // In Farsi the sides swap: the label's trailing edge is its left one, so x alone is compared
    // with the inset.
    const auto rbox = rtl->label()->getBounds(rtl.get());
    EXPECT_NEAR(rbox.x, XPbar::LABEL_INSET, 0.5f);
    // The fill starts at the leading (right) end.
    stage->addChild(rtl);
    const auto drawn = rtl->filler()->getBounds(rtl.get());
    EXPECT_NEAR(drawn.x + drawn.width, rtl->width() - XPbar::FILLER_INSET_X, 0.5f);
    EXPECT_NEAR(drawn.width, rtl->shownFill(), 0.5f);
}

// ---------------------------------------------------------------- statistics

TEST_F(ProfilesTest, StatisticsReadWinsOfGamesAndTheCutPercentage) {
    struct Case {
        std::int32_t wins, games;
        const char* gamesText;
        const char* percent;
    };
    for (const Case& c : {Case{0, 0, "0 / 0", "0%"}, Case{1, 3, "1 / 3", "33%"}, Case{2, 3, "2 / 3", "66%"},
                          Case{5, 5, "5 / 5", "100%"}, Case{12, 30, "12 / 30", "40%"}, Case{199, 200, "199 / 200", "99%"}}) {
        auto stats = ProfileStats::create(PrivatePlayerProfileUI::WIDTH);
        stats->updateData(c.wins, c.games);
        EXPECT_EQ(stats->gamesValue()->text(), c.gamesText);
        EXPECT_EQ(stats->percentValue()->text(), c.percent) << c.wins << " of " << c.games;
        // The values end at the rows' trailing end.
        const auto box = stats->percentValue()->getBounds(stats.get());
        EXPECT_NEAR(box.x + box.width, PrivatePlayerProfileUI::WIDTH, 0.5f);
    }
}

// ---------------------------------------------------------------- cue card

TEST_F(ProfilesTest, CueCardShowsTheBatteryOnlyForAChargedCueOtherThanTheFirst) {
    struct Case {
        const char* name;
        std::uint32_t cue;
        UserCueDataModel::CueMap charges;
        bool battery;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"first cue", 1, {{1, 5}}, false, ""},
        {"charged cue", 5, {{5, 18}}, true, "18/50"},
        {"used-up cue", 5, {{5, 0}}, true, "0/50"},
        {"cue without a charge", 5, {{1, 3}}, false, ""},
        {"no charges at all (another player)", 5, {}, false, ""},
    };
    // One card is used for all the cases in turn, so each update also has to undo what the one
    // before left, such as hiding a battery that was shown.
    auto card = ProfileCueComponent::create();
    EXPECT_TRUE(card->visible()) << "the default cue shows before any cue is given";
    EXPECT_FALSE(card->battery()->visible());
    for (const auto& c : cases) {
        UserCueDataModel charges;
        charges.cues = c.charges;
        card->updateData(*App::_I_().config->getCueById(c.cue), charges);
        EXPECT_EQ(card->battery()->visible(), c.battery) << c.name;
        // The label is compared only while the battery shows; a hidden battery may keep any text.
        if (c.battery) {
            EXPECT_EQ(card->battery()->label()->text(), c.label) << c.name;
        }
    }
    // The battery stands over the trailing part of the cue.
    UserCueDataModel charged;
    charged.cues = {{5, 18}};
    card->updateData(*App::_I_().config->getCueById(5), charged);
    const auto cue = card->cuePicture()->getBounds(card.get());
    const auto battery = card->battery()->getBounds(card.get());
    EXPECT_GT(battery.x, cue.x + cue.width / 2);
    EXPECT_LE(battery.x + battery.width, cue.x + cue.width);
    EXPECT_LE(card->statsBlock()->getBounds(card.get()).y + card->statsBlock()->getBounds(card.get()).height,
              ProfileCueComponent::HEIGHT);
}

// ---------------------------------------------------------------- honors grid

TEST_F(ProfilesTest, HonorTilesShowACountBadgeOnlyAboveOneOnTheTrailingEdge) {
    for (int language : {1, 2}) {
        // Set before the panel is made, so that the whole grid is built for this direction.
        App::_I_().languages->language(language);
        auto panel = HonorsPanel::create();
        stage->addChild(panel);
        panel->setHonors({{1, 3}, {2, 1}, {4, 12}});
        auto tiles = panel->tiles();
        ASSERT_EQ(tiles.size(), 3u);
        const float pictureW = tiles[0]->picture()->width();
        EXPECT_EQ(tiles[0]->width(), pictureW + 10);
        EXPECT_EQ(tiles[0]->height(), tiles[0]->picture()->height());
        EXPECT_EQ(tiles[0]->picture()->x(), HonorsGainedItemRenderer::PICTURE_INSET);
        EXPECT_TRUE(tiles[0]->badge()->visible());
        EXPECT_EQ(tiles[0]->countLabel()->text(), "3");
        EXPECT_FALSE(tiles[1]->badge()->visible()) << "an honor held once has no badge";
        EXPECT_FALSE(tiles[1]->countLabel()->visible());
        EXPECT_EQ(tiles[2]->countLabel()->text(), "12");
        auto& badge = *tiles[2]->badge();
        // The badge is as wide as its number plus a fixed extra, so "12" gets a wider one than
        // "3". Its width therefore has to be known before it can be lined up with the trailing
        // edge.
        EXPECT_NEAR(badge.width(), tiles[2]->countLabel()->width() + HonorsGainedItemRenderer::BADGE_EXTRA, 0.5f);
        EXPECT_NEAR(badge.y() + badge.height(), tiles[2]->picture()->height(), 0.5f);
        if (language == 1) {
            EXPECT_NEAR(badge.x() + badge.width(), tiles[2]->width(), 0.5f);
        } else {
            EXPECT_NEAR(badge.x(), 0, 0.5f);
        }
        EXPECT_NEAR(tiles[2]->countLabel()->x(), badge.x() + HonorsGainedItemRenderer::COUNT_INSET, 0.5f);
        // Four to a row, 5 apart across and 15 down.
        panel->setHonors(std::vector<MyHonorDataModel>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
        // The tiles are fetched again because the vector from before still holds the three earlier
        // ones. With five honors the last one wraps: it has the x of the first tile and stands one
        // row lower.
        tiles = panel->tiles();
        ASSERT_EQ(tiles.size(), 5u);
        EXPECT_NEAR(tiles[1]->x() - tiles[0]->x(), tiles[0]->width() + HonorsPanel::TILE_GAP_X, 0.5f);
        EXPECT_NEAR(tiles[4]->y() - tiles[0]->y(), tiles[0]->height() + HonorsPanel::TILE_GAP_Y, 0.5f);
        EXPECT_NEAR(tiles[4]->x(), tiles[0]->x(), 0.5f);
        panel->setHonors({});
        EXPECT_TRUE(panel->tiles().empty()) << "no honors, an empty grid";
        // Taken off the stage so that the panel of the first language does not lie under that of
        // the second.
        panel->removeFromParent(true);
    }
}

// The bubble belongs to the grid's parent, so its place has to be carried over from the tile's
// space to the host's, with the scroll counted in. The test compares both bounds in the host's
// space.
TEST_F(ProfilesTest, HonorBubbleSitsAtTheTappedTileFollowsTheScrollAndGoesOnTheNextTouch) {
    for (int language : {1, 2}) {
        App::_I_().languages->language(language);
        const bool ltr = language == 1;
        auto host = platform::Container::create();
        // The host and the panel both stand away from the origin, so a bubble placed in stage or
        // panel coordinates would miss its tile here.
        host->setPosition(100, 50);
        stage->addChild(host);
        auto panel = HonorsPanel::create();
        panel->setPosition(200, 100);
        host->addChild(panel);
        std::vector<MyHonorDataModel> many;
        for (int i = 1; i <= 9; ++i) many.push_back({i, 1});
        panel->setHonors(many);
        // Scrolled by a part of a row before the tap.
        panel->grid()->setVerticalScrollPosition(30);
        // Lays the grid out now, so the tap and the bounds below use the scrolled places and not
        // those from before.
        panel->grid()->validate();
        auto tiles = panel->tiles();
        std::shared_ptr<HonorsGainedItemRenderer> tile;
        // Picked by its index and not by its place in the vector. Index 6 counts from 0: with four
        // to a row it is row 1, column 2, and it holds honor 7, as the title below confirms.
        for (auto& t : tiles)
            if (t->index() == 6) tile = t;  // column 2, row 1
        ASSERT_TRUE(tile);
        const int clicks = sounds->clicks;
        tap(*tile);
        auto bubble = panel->information();
        ASSERT_TRUE(bubble) << "the tap shows the bubble";
        EXPECT_EQ(sounds->clicks, clicks + 1);
        // Being a child of the host, the bubble is not cut off by the grid, but it also does not
        // move with the grid by itself.
        EXPECT_EQ(bubble->parent(), host.get()) << "the bubble stands in the popup, above the grid";
        EXPECT_EQ(bubble->title()->text(), "Honor 7");
        const auto t = tile->getBounds(host.get());
        const auto b = bubble->getBounds(host.get());
        // The bubble's bottom edge is measured from the tile's top edge, so the bubble stands over
        // the tile whatever the length of its text.
        EXPECT_NEAR(b.y + b.height, t.y + HonorsPanel::BUBBLE_DROP, 1.f);
        // Left to right, the bubble's right edge is set from the tile's centre. Right to left, its
        // left edge is the tile's left edge.
        if (ltr) {
            EXPECT_NEAR(b.x + b.width, t.x + t.width / 2 + HonorsPanel::BUBBLE_RIGHT_OF_CENTRE, 1.f);
        } else {
            EXPECT_NEAR(b.x, t.x, 1.f);
        }
        EXPECT_LE(bubble->description()->width(), HonorInformation::MAX_TEXT_WIDTH);

        // A touch anywhere removes it; a tap on another tile shows that one's only.
        stage->injectTouch(platform::TouchPhase::Began, 0, 5, 5);
        stage->injectTouch(platform::TouchPhase::Ended, 0, 5, 5);
        EXPECT_FALSE(panel->information());
        // The test's own pointer keeps the bubble alive, so its missing parent can still be
        // checked after the panel has let go of it.
        EXPECT_EQ(bubble->parent(), nullptr);
        tap(*tiles.front());
        ASSERT_TRUE(panel->information());
        tap(*tiles[1]);
        ASSERT_TRUE(panel->information());
        // Counted among the host's children, because the panel's pointer would only tell of the
        // newest bubble and not of an older one left standing.
        int shown = 0;
        for (const auto& c : host->children())
            if (std::dynamic_pointer_cast<HonorInformation>(c)) ++shown;
        EXPECT_EQ(shown, 1) << "one bubble at a time";
        host->removeFromParent(true);
    }
}

// Honor 99 is not among the nine of SetUp. The tile and its count of 2 come from the player's
// record and still show, but there is no title or description for a bubble, so the tap does
// nothing.
TEST_F(ProfilesTest, AnHonorTheCatalogueLacksShowsATileWithoutABubble) {
    auto panel = HonorsPanel::create();
    stage->addChild(panel);
    panel->setHonors({{99, 2}});
    auto tiles = panel->tiles();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(tiles[0]->badge()->visible());
    tap(*tiles[0]);
    EXPECT_FALSE(panel->information());
}

// ---------------------------------------------------------------- the profile block

TEST_F(ProfilesTest, ReadOnlyBlockIgnoresAvatarAndNameAndPassesEveryTouchToItsOwner) {
    auto block = PrivatePlayerProfileUI::create(false);
    stage->addChild(block);
    EXPECT_EQ(block->nameLabel()->text(), "Anna") << "filled from the own record at once";
    EXPECT_EQ(block->level()->level(), 7u);
    EXPECT_EQ(block->xpBar()->experience(), 120u);
    EXPECT_EQ(block->width(), PrivatePlayerProfileUI::WIDTH);
    EXPECT_FALSE(block->avatarEditButton());
    int reached = 0;
    addTouchEndListener(*block, [&] { ++reached; });
    block->enableClickSound(true);
    const int clicks = sounds->clicks;
    tap(*block->avatar());
    tap(*block->nameLabel());
    // Injected touches are in stage coordinates, so the bounds are taken in the stage's space. The
    // point lies 3 inside the bottom right corner, away from the avatar and the name.
    const auto box = block->getBounds(stage.get());
    stage->injectTouch(platform::TouchPhase::Began, 0, box.x + box.width - 3, box.y + box.height - 3);
    stage->injectTouch(platform::TouchPhase::Ended, 0, box.x + box.width - 3, box.y + box.height - 3);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(sounds->clicks, clicks + 3);
    EXPECT_EQ(avatarShops, 0);
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<EditTextPopup>());

    // Another player's record replaces the own one completely: the name goes from "Anna" to "Bob"
    // and the level from 7 to 5.
    PublicUserDataModel other;
    other.updateFromVO(player(77, "Bob"));
    block->updateData(other);
    EXPECT_EQ(block->nameLabel()->text(), "Bob");
    EXPECT_EQ(block->level()->level(), 5u);
    block->setScale(0.8f);
    EXPECT_NEAR(block->width(), PrivatePlayerProfileUI::WIDTH * 0.8f, 0.01f) << "its size in the owner's units";
}

// The avatar and its button share one opener, and the first tap switches it off, so the second and
// third taps add nothing. The name part then follows the price from one change to the next.
TEST_F(ProfilesTest, EditableBlockOpensTheAvatarShopOnceAndTheNameChangeWithThePrice) {
    auto block = PrivatePlayerProfileUI::create(true);
    stage->addChild(block);
    ASSERT_TRUE(block->avatarEditButton() && block->nameEditButton());
    tap(*block->avatar());
    tap(*block->avatar());
    tap(*block->avatarEditButton());
    EXPECT_EQ(avatarShops, 1) << "repeated taps open one avatar shop";
    EXPECT_FALSE(block->avatarEditButton()->isEnabled());

    // The price is given by the block's owner, before the popup opens, as the popup shows the note
    // for a free change from it.
    block->priceForUsernameChange(0);
    tap(*block->nameLabel());
    auto popup = block->usernamePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->field()->getText(), "Anna");
    EXPECT_TRUE(popup->freeNote()->visible()) << "a price of 0 is the free change";
    run(1);
    // The same name again closes the popup and sends nothing.
    const auto sent = transport->requests.size();
    popup->pressSave();
    run(1);
    EXPECT_EQ(transport->requests.size(), sent);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(popup));

    // A new name: the answer's price is the next one and the block shows the name.
    block->priceForUsernameChange(0);
    tap(*block->nameEditButton());
    // Fetched again, since the earlier pointer is to the popup that was just closed.
    popup = block->usernamePopup();
    ASSERT_TRUE(popup);
    run(1);
    popup->field()->setText("Annie");
    popup->pressSave();
    ASSERT_EQ(lastPath(), "/changeUsername");
    // The answer brings the new name in "ud" and the price of the next change in "ucp". Both are
    // applied within this call, so no frames have to pass before the checks.
    transport->answerBody(answer({{"ud", {{"u", "Annie"}}}, {"ucp", 40}}));
    EXPECT_EQ(block->nameLabel()->text(), "Annie");
    EXPECT_EQ(block->usernamePrice(), 40);
    run(1);
    tap(*block->nameLabel());
    ASSERT_TRUE(block->usernamePopup());
    EXPECT_FALSE(block->usernamePopup()->freeNote()->visible()) << "the next change shows its gold price";
}

// ---------------------------------------------------------------- own profile popup

TEST_F(ProfilesTest, OwnProfileLoadsOnceOnArrivalAndShowsTheRecord) {
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    EXPECT_TRUE(transport->requests.empty()) << "nothing is asked before it reaches the stage";
    EXPECT_EQ(popup->cups()->value(), "0");
    popups->showPopupInstance(popup);
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(lastPath(), "/getUserPrivateProfile");
    EXPECT_TRUE(popups->loading()) << "a modal loading indicator while it loads";
    // The answer names no cue, so the card still shows cue 5 with 18 left from the record of
    // SetUp. The fields that are given replace the old ones: 1300 cups, 2 wins of 3 games, two
    // honors and a price of 75.
    transport->answerBody(answer({{"cp", 1300}, {"gp", 3}, {"w", 2}, {"h", {{{"id", 1}, {"c", 3}}, 2}}, {"ucp", 75}}));
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(popup->cups()->value(), "1300");
    EXPECT_EQ(popup->stats()->gamesValue()->text(), "2 / 3");
    EXPECT_EQ(popup->stats()->percentValue()->text(), "66%");
    EXPECT_EQ(popup->profilePanel()->usernamePrice(), 75);
    ASSERT_TRUE(popup->cueCard()->data());
    EXPECT_EQ(popup->cueCard()->data()->id, 5u);
    EXPECT_TRUE(popup->cueCard()->battery()->visible());
    EXPECT_EQ(popup->cueCard()->battery()->label()->text(), "18/50");
    EXPECT_EQ(popup->honors()->tiles().size(), 2u);
    EXPECT_EQ(App::_I_().user->userData()->cups, 1300u) << "the answer is the own record now";
    run(1);
    EXPECT_EQ(transport->requests.size(), 1u) << "asked once";
}

// The two kinds of failure part here: a refusal by the service ends the loading and says nothing,
// while a broken connection offers to try again.
TEST_F(ProfilesTest, OwnProfileFailuresRetryOnTheNetworkAndAreSilentOtherwise) {
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    popups->showPopupInstance(popup);
    transport->answerBody(R"({"v":3.211,"err":[{"id":5}]})");
    EXPECT_FALSE(popups->loading());
    // The one entry is the profile popup itself, still open with its starting values.
    EXPECT_EQ(popups->stack().size(), 1u) << "a refusal shows nothing";
    EXPECT_EQ(popup->cups()->value(), "0");

    auto second = std::make_shared<PrivatePlayerProfilePopup>();
    popups->showPopupInstance(second);
    transport->fail(platform::HttpFailure::InputOutput);
    // The first popup was never closed, so the stack holds the two profiles and the dialog on top.
    EXPECT_EQ(popups->stack().size(), 3u) << "the retry dialog over the popups";
    // Its OK sends the request again.
    const auto sent = transport->requests.size();
    auto dialog = std::dynamic_pointer_cast<MessagePopup>(popups->stack().back()->popup());
    ASSERT_TRUE(dialog);
    // Gives the dialog a second to finish opening before its button is tapped.
    run(1);
    tap(*dialog->buttons().front());
    run(1);
    EXPECT_EQ(transport->requests.size(), sent + 1);
    EXPECT_EQ(lastPath(), "/getUserPrivateProfile");
}

// The request is not called back when the popup goes, so its answer can still arrive. The test
// keeps its own pointer to the closed popup to show that neither the popup nor the own record
// takes the 4000 cups.
TEST_F(ProfilesTest, OwnProfileAnswerAfterTheCloseChangesNothing) {
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    popups->showPopupInstance(popup);
    run(1);
    // The loading wall takes the touches; the back key still closes the popup.
    back();
    // The close button goes off as soon as closing begins. The popup is disposed only after the
    // frames run below.
    EXPECT_FALSE(popup->closeButton()->isEnabled());
    run(1);
    EXPECT_TRUE(popup->disposed());
    EXPECT_FALSE(popups->loading()) << "its loading indicator goes with it";
    transport->answerBody(answer({{"cp", 4000}}));
    EXPECT_EQ(popup->cups()->value(), "0");
    EXPECT_NE(App::_I_().user->userData()->cups, 4000u) << "a closed popup applies nothing";
}

TEST_F(ProfilesTest, GuestLinkTurnsYellowOnAPasswordAndOpensTheMatchingTab) {
    // Set before the popup is made, so that it starts in its guest form.
    App::_I_().preferences->setIsUserGuest(true);
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    popups->showPopupInstance(popup);
    transport->answerBody(ANSWER_OK);
    run(1);
    EXPECT_TRUE(popup->guestLink());
    ASSERT_TRUE(popup->guestMark());
    EXPECT_EQ(popup->accountLink()->text(), App::_I_().languages->STRINGS().secureAccount);
    // With the guest mark in front, the text starts further in. The place is kept to compare it
    // with the one after the mark has gone.
    const float indented = popup->accountLink()->x();
    tap(*popup->accountLink());
    auto account = std::dynamic_pointer_cast<EditPasswordPopup>(popups->stack().back()->popup());
    ASSERT_TRUE(account);
    EXPECT_FALSE(account->personalShown()) << "a guest starts on the security tab";
    popups->removePopup(account);
    run(1);

    // The popup is open while this happens, so it has to change its link, its mark and its text in
    // place, without being opened again.
    App::_I_().preferences->setIsUserGuest(false);  // raises "setPassword"
    EXPECT_FALSE(popup->guestLink());
    EXPECT_FALSE(popup->guestMark());
    EXPECT_EQ(popup->accountLink()->text(), App::_I_().languages->STRINGS().changeAccountInfo);
    EXPECT_LT(popup->accountLink()->x(), indented) << "moved to the panel's edge";
    // Here the button is tapped and above it was the text; both lead to the same popup.
    tap(*popup->accountButton());
    account = std::dynamic_pointer_cast<EditPasswordPopup>(popups->stack().back()->popup());
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->personalShown()) << "now on the personal tab";
}

// The first tap switches the button off, so the second has no effect and the counter stays at 1.
TEST_F(ProfilesTest, CueShopButtonOpensOneShop) {
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    popups->showPopupInstance(popup);
    transport->answerBody(ANSWER_OK);
    run(1);
    tap(*popup->cueShopButton());
    tap(*popup->cueShopButton());
    EXPECT_EQ(cueShops, 1);
    EXPECT_FALSE(popup->cueShopButton()->isEnabled());
}

// ---------------------------------------------------------------- public profile popup

TEST_F(ProfilesTest, PublicProfileShowsTheFriendshipActionOfTheRelation) {
    struct Case {
        const char* name;
        nlohmann::json lists;
        int type;
        std::vector<std::string> buttons;
    };
    const auto bob = player(77, "Bob");
    const std::vector<Case> cases = {
        {"stranger", nlohmann::json::object(), 0, {"add-friend-btn", "-"}},
        {"friend", {{"f", {bob}}}, 1, {"unfriend-btn", "-"}},
        {"request sent", {{"s", {bob}}}, 2, {"cancel-request-btn", "-"}},
        {"request received", {{"p", {bob}}}, 3, {"decline-btn", "accept-btn"}},
        {"received beats friend", {{"p", {bob}}, {"f", {bob}}}, 3, {"decline-btn", "accept-btn"}},
        {"friend beats sent", {{"f", {bob}}, {"s", {bob}}}, 1, {"unfriend-btn", "-"}},
    };
    for (const auto& c : cases) {
        // The list must be in place before the popup opens, because the popup takes the relation
        // from it then.
        setFriends(c.lists);
        auto record = std::make_shared<PublicUserDataModel>();
        record->updateFromVO(bob);
        record->friendshipStatus = 2;  // not read: the friends list decides
        auto popup = PublicPlayerProfilePopup::open(record);
        EXPECT_EQ(popup->friendshipType(), c.type) << c.name;
        EXPECT_EQ(buttonNames(*popup), c.buttons) << c.name;
        EXPECT_TRUE(popup->friendsTitle()->visible()) << c.name;
        EXPECT_TRUE(popup->leftFriendButton()->isEnabled()) << c.name;
        popups->purge();
    }
    // The player's own profile has no friendship section.
    auto own = std::make_shared<PublicUserDataModel>();
    // Id 12 is the own user's, while the name differs from the "Anna" of SetUp, so it is the id
    // that decides.
    own->updateFromVO(player(12, "Ann"));
    auto popup = PublicPlayerProfilePopup::open(own);
    EXPECT_TRUE(popup->isOwnProfile());
    EXPECT_FALSE(popup->friendsTitle()->visible());
    EXPECT_EQ(buttonNames(*popup), (std::vector<std::string>{"-", "-"}));
}

TEST_F(ProfilesTest, PublicProfileShowsTheRecordWithoutACharge) {
    auto record = std::make_shared<PublicUserDataModel>();
    record->updateFromVO(player(77, "Bob"));
    // The record does carry a charge for cue 5, so the battery stays hidden because of whose
    // profile it is and not for lack of a number.
    record->cues = {{5, 30}};
    auto popup = PublicPlayerProfilePopup::open(record);
    EXPECT_EQ(popup->cups()->value(), "900");
    EXPECT_EQ(popup->stats()->gamesValue()->text(), "2 / 3");
    EXPECT_EQ(popup->stats()->percentValue()->text(), "66%");
    EXPECT_FALSE(popup->profilePanel()->xpBar()->visible());
    ASSERT_TRUE(popup->cueCard()->data());
    EXPECT_EQ(popup->cueCard()->data()->id, 5u);
    EXPECT_FALSE(popup->cueCard()->battery()->visible()) << "another player's card never shows a charge";
    auto tiles = popup->honors()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // The record's honors are a bare 2, held once and so without a badge, and honor 6 with a count
    // of 2.
    EXPECT_FALSE(tiles[0]->badge()->visible());
    EXPECT_EQ(tiles[1]->countLabel()->text(), "2");
    EXPECT_TRUE(transport->requests.empty()) << "it fetches nothing itself";
}

// Each case taps a button, checks the request, and then answers with the lists as they stand after
// it. The popup takes its new buttons from those lists and not from the button that was tapped.
TEST_F(ProfilesTest, FriendshipActionsCallTheServiceAndShowTheNewRelation) {
    const auto bob = player(77, "Bob");
    struct Case {
        const char* name;
        nlohmann::json before;
        // True taps the right button, which only the accept case needs; decline is on the left and
        // goes to the same path, so the reply field tells the two apart.
        bool right;
        const char* path;
        const char* reply;  // the answer to a request received, else none
        nlohmann::json after;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {"add", nlohmann::json::object(), false, "/addFriend", nullptr, {{"s", {bob}}}, {"cancel-request-btn", "-"}},
        {"cancel", {{"s", {bob}}}, false, "/cancelFriendRequest", nullptr, nlohmann::json::object(), {"add-friend-btn", "-"}},
        {"decline", {{"p", {bob}}}, false, "/respondFriendRequest", "0", nlohmann::json::object(), {"add-friend-btn", "-"}},
        {"accept", {{"p", {bob}}}, true, "/respondFriendRequest", "1", {{"f", {bob}}}, {"unfriend-btn", "-"}},
        {"unfriend", {{"f", {bob}}}, false, "/unfriend", nullptr, nlohmann::json::object(), {"add-friend-btn", "-"}},
    };
    for (const auto& c : cases) {
        setFriends(c.before);
        auto record = std::make_shared<PublicUserDataModel>();
        record->updateFromVO(bob);
        auto popup = PublicPlayerProfilePopup::open(record);
        // The popup drops in first; the tap waits until it has come to rest.
        run(1);
        auto pressed = c.right ? popup->rightFriendButton() : popup->leftFriendButton();
        ASSERT_TRUE(pressed) << c.name;
        tap(*pressed);
        ASSERT_FALSE(transport->requests.empty());
        EXPECT_EQ(lastPath(), c.path) << c.name;
        // The player's id goes out as a text field, so it is compared with "77" and not with a
        // number.
        EXPECT_EQ(transport->requests.back().field("id"), std::optional<std::string>("77")) << c.name;
        if (c.reply) {
            EXPECT_EQ(transport->requests.back().field("s"), std::optional<std::string>(c.reply)) << c.name;
        }
        EXPECT_FALSE(popup->leftFriendButton()->isEnabled()) << c.name << ": both buttons off while asked";
        // Built here and not with setFriends, since the new lists have to arrive as the answer to
        // the request. They share the same rising "ft", so they count as newer than the lists set
        // before.
        nlohmann::json lists = {{"ft", ++friendsTime}, {"f", nlohmann::json::array()}, {"s", nlohmann::json::array()},
                                {"p", nlohmann::json::array()}};
        for (auto& [k, v] : c.after.items()) lists[k] = v;
        transport->answerBody(answer(lists));
        EXPECT_EQ(buttonNames(*popup), c.buttons) << c.name;
        EXPECT_TRUE(popup->leftFriendButton()->isEnabled()) << c.name;
        popups->purge();
    }
}

// A refusal brings no lists, so the relation stays as it was and both buttons come back, not only
// the one that was tapped. The player can then try again or choose the other.
TEST_F(ProfilesTest, RefusedFriendshipActionShowsTheErrorAndTurnsTheButtonsBackOn) {
    setFriends({{"p", {player(77, "Bob")}}});
    auto record = std::make_shared<PublicUserDataModel>();
    record->updateFromVO(player(77, "Bob"));
    auto popup = PublicPlayerProfilePopup::open(record);
    run(1);
    tap(*popup->rightFriendButton());
    EXPECT_FALSE(popup->rightFriendButton()->isEnabled());
    transport->answerBody(R"({"v":3.211,"err":[{"id":64}]})");
    EXPECT_TRUE(popup->leftFriendButton()->isEnabled());
    EXPECT_TRUE(popup->rightFriendButton()->isEnabled());
    EXPECT_EQ(buttonNames(*popup), (std::vector<std::string>{"decline-btn", "accept-btn"})) << "the list's relation still";
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<NotificationPopup>()) << "the friends service's error";
}

// The popup and the friends service part ways here: the popup closes with the screen, while the
// request goes on in the service.
TEST_F(ProfilesTest, ScreenChangeClosesThePublicProfileAndALateAnswerDoesNothingToIt) {
    setFriends({});
    auto record = std::make_shared<PublicUserDataModel>();
    record->updateFromVO(player(77, "Bob"));
    auto popup = PublicPlayerProfilePopup::open(record);
    run(1);
    tap(*popup->leftFriendButton());
    ASSERT_EQ(lastPath(), "/addFriend");
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(popup));
    EXPECT_TRUE(popup->disposed());
    transport->answerBody(answer({{"ft", ++friendsTime}, {"s", {player(77, "Bob")}}}));
    // 2 is a sent request, as in the relation table above. The popup keeps the 0 it had when it
    // closed.
    EXPECT_EQ(friends()->friendsList->getFriendshipStatusByUserId(77), 2) << "the service still applies the answer";
    EXPECT_EQ(popup->friendshipType(), 0) << "the closed popup is not filled again";
    // A second screen change finds no listener left.
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
}

TEST_F(ProfilesTest, BackKeyIsIgnoredDuringTheDropAndClosesAfterIt) {
    auto record = std::make_shared<PublicUserDataModel>();
    record->updateFromVO(player(77, "Bob"));
    auto popup = PublicPlayerProfilePopup::open(record);
    // 0.2 seconds in, the popup is still dropping. The key pressed then is dropped and not kept
    // for later: the popup is still there after the rest of the drop, and only the second press
    // closes it.
    run(0.2);
    back();
    run(0.1);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(popup));
    run(1);
    back();
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(popup));
}

TEST_F(ProfilesTest, AFailedProfileRequestReadsAsTheGeneralFailureUnderWarning) {
    const auto& s = App::_I_().languages->STRINGS();
    // A known code, two other codes and an empty list all lead to the same text, so the codes make
    // no difference and an error without any must not break the call.
    for (const std::vector<std::int32_t>& codes : {std::vector<std::int32_t>{PlayerProfileErrorCodes::NOT_EXISTING_USER_ID},
                                                   std::vector<std::int32_t>{7, 24}, std::vector<std::int32_t>{}}) {
        // Made by hand and passed straight to the function, so no request is involved.
        ServerError error;
        error.errorCodes = codes;
        PlayerProfileErrorCodes::showError(error);
        ASSERT_FALSE(popups->stack().empty());
        auto note = std::dynamic_pointer_cast<NotificationPopup>(popups->stack().back()->popup());
        ASSERT_TRUE(note);
        EXPECT_EQ(note->titleLabel()->text(), s.warning);
        EXPECT_EQ(note->messageLabel()->text(), s.errorUnknown);
        run(1);
        tap(*note->okButton());
        run(1);
        EXPECT_TRUE(popups->stack().empty()) << "its OK removes it";
    }
}

// ---------------------------------------------------------------- how they are opened

TEST_F(ProfilesTest, MatchBadgeAndMenuPanelOpenTheProfiles) {
    auto record = std::make_shared<PublicUserDataModel>();
    record->updateFromVO(player(77, "Bob"));
    // Checked before the call, because calling an empty function would throw.
    ASSERT_TRUE(MatchViews::current().showPublicProfile);
    MatchViews::current().showPublicProfile(record);
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<PublicPlayerProfilePopup>());
    popups->purge();

    auto& links = MainMenuLinks::get();
    // Looked up with count first, because the square brackets below would add an empty entry for a
    // missing target and hide that nobody had set it.
    ASSERT_TRUE(links.open.count(MainMenuHost::Target::OwnProfile));
    EXPECT_TRUE(links.open[MainMenuHost::Target::OwnProfile](0));
    // Opening through the menu keeps hold of the popup, so the menu can find it later to refresh
    // or close it.
    auto own = ProfileLinks::ownProfile();
    ASSERT_TRUE(own);
    transport->answerBody(ANSWER_OK);
    // The menu's refresh reaches the open popup.
    App::_I_().user->updateFromVO({{"cp", 1500}});
    // Changing the record alone is not what the test relies on; this call makes the open popup
    // read it again and show 1500.
    own->updateUserData();
    EXPECT_EQ(own->cups()->value(), "1500");
    // The menu leaving closes it at once.
    links.closeOwnProfile();
    // No frames are run in between, so the popup must be gone when the call returns, without a
    // closing animation.
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(own));
    EXPECT_FALSE(ProfileLinks::ownProfile());
}

} // namespace
