// The league screen: the cards' places in both directions, the
// participation mark, the countdowns and their end at each league's start,
// the press grown by the drag distance with its click sound, and the main
// menu's tournament button that opens the screen.
#include "ui/tournament/ChartFixture.h"

#include "Dev.h"
#include "ui/TournamentTimers.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/tournament/TournamentLeaguesScreen.h"

namespace {

class TournamentLeaguesScreenTest : public ChartTest {
protected:
    std::shared_ptr<TournamentLeaguesScreen> openLeagues(int league) {
        screens->open(ScreenKind::of<TournamentLeaguesScreen>("TournamentLeaguesScreen"), league);
        frames(2);
        return std::dynamic_pointer_cast<TournamentLeaguesScreen>(screens->getCurrentScreen());
    }
    TournamentTimers& timers() { return *App::_I_().tourTimer; }
};

TEST_F(TournamentLeaguesScreenTest, TheCardsStandInARowMirroredInFarsiAndOnlyThePlayersLeagueIsMarked) {
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "English" : "Farsi");
        App::_I_().languages->language(language);
        for (int league : {0, 2}) {
            screens->purge();
            auto screen = openLeagues(league);
            ASSERT_TRUE(screen);
            const float W = static_cast<float>(App::DESIGN_W());
            for (int id = 1; id <= 3; ++id) {
                auto c = screen->card(id);
                ASSERT_TRUE(c);
                const int place = language == 1 ? id - 1 : 3 - id;
                EXPECT_FLOAT_EQ(c->x(), TournamentLeaguesScreen::cardCentreX(place, W)) << "league " << id;
                const auto b = c->getBounds(screen.get());
                EXPECT_NEAR(b.top(), TournamentLeaguesScreen::CARDS_TOP, 0.5) << "league " << id;
                EXPECT_NEAR(b.width, TournamentComponent::WIDTH, 0.5);
                EXPECT_EQ(c->participationMark() != nullptr, id == league) << "league " << id;
            }
        }
    }
    EXPECT_FLOAT_EQ(TournamentLeaguesScreen::cardCentreX(0, 1280), 252);
    EXPECT_FLOAT_EQ(TournamentLeaguesScreen::cardCentreX(1, 1280), 640);
    EXPECT_FLOAT_EQ(TournamentLeaguesScreen::cardCentreX(2, 1280), 1027);
}

TEST_F(TournamentLeaguesScreenTest, ACardCountsDownToItsLeagueAndLosesTheCountdownAtItsStart) {
    timers().offsetBetweenLeagues = 60;
    timers().start(3);
    auto screen = openLeagues(0);
    ASSERT_TRUE(screen);
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(screen->card(id)->countdown()) << id;
    const std::string before = screen->card(2)->countdown()->text();
    seconds(2);
    EXPECT_NE(screen->card(2)->countdown()->text(), before) << "the countdown runs";
    // League 1 starts about 3 s after the start: its card loses the countdown, the others keep theirs.
    seconds(2);
    EXPECT_FALSE(screen->card(1)->countdown());
    EXPECT_TRUE(screen->card(2)->countdown());
    EXPECT_TRUE(screen->card(3)->countdown());
    // A card built after its league started shows none.
    screens->purge();
    screen = openLeagues(0);
    EXPECT_FALSE(screen->card(1)->countdown());
    EXPECT_TRUE(screen->card(2)->countdown());
}

TEST_F(TournamentLeaguesScreenTest, APressCountsWithinFiftyPixelsOfTheCardAndTheClickPlaysEitherWay) {
    std::vector<int> opened;
    auto screen = openLeagues(0);
    ASSERT_TRUE(screen);
    auto c = screen->card(2);
    c->addEventListener(TournamentComponent::TRIGGERED, [&](platform::Event&) { opened.push_back(2); });
    const auto b = c->getBounds(stage.get());
    const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    struct Case {
        const char* name;
        float endX;  // where the finger is last moved to, as an offset from the card's right edge
        bool opens;
    };
    const Case cases[] = {{"back inside", -20, true}, {"40 px beyond the edge", 40, true}, {"60 px beyond the edge", 60, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        opened.clear();
        const int clicks = sounds->clicks;
        stage->injectTouch(platform::TouchPhase::Began, 0, cx, cy);
        EXPECT_FLOAT_EQ(c->scaleX(), TournamentComponent::PRESSED_SCALE);
        // Out 60 px beyond the shrunk card's edge: no longer counts.
        const auto shrunk = c->getBounds(stage.get());
        stage->injectTouch(platform::TouchPhase::Moved, 0, shrunk.right() + 60, cy);
        EXPECT_FALSE(c->pressCounts());
        EXPECT_FLOAT_EQ(c->scaleX(), 1);
        stage->injectTouch(platform::TouchPhase::Moved, 0, shrunk.right() + k.endX, cy);
        stage->injectTouch(platform::TouchPhase::Ended, 0, shrunk.right() + k.endX, cy);
        EXPECT_FLOAT_EQ(c->scaleX(), 1);
        EXPECT_EQ(opened.size(), k.opens ? 1u : 0u);
        EXPECT_EQ(sounds->clicks, clicks + 1) << "the click plays when the touch ends";
        frames(2);
        if (screens->getCurrentScreen() != screen) {
            // The bracket opened: back to the league screen, kept in history.
            screens->goBack(false);
            frames(60);
        }
        ASSERT_EQ(screens->getCurrentScreen(), screen);
    }
}

TEST_F(TournamentLeaguesScreenTest, TheMainMenusTournamentButtonOpensTheLeagueScreenWithThePlayersLeague) {
    auto& open = MainMenuLinks::get().open;
    ASSERT_TRUE(open.count(MainMenuHost::Target::Tournaments));
    ASSERT_TRUE(open[MainMenuHost::Target::Tournaments](3));
    frames(2);
    auto screen = std::dynamic_pointer_cast<TournamentLeaguesScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->participantLeague(), 3);
    EXPECT_TRUE(screen->card(3)->participationMark());
    EXPECT_TRUE(screens->isGameScreen());
    // A card opens that league's bracket, the league screen stays in history.
    screen->openLeague(1);
    frames(60);
    auto chart = std::dynamic_pointer_cast<TournamentChartScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->league(), 1);
    ASSERT_FALSE(screens->history().empty());
    EXPECT_EQ(screens->history().back(), screen);
}

TEST_F(TournamentLeaguesScreenTest, AfterATournamentMatchTheFirstBackOpensThatLeaguesBracket) {
    Dev::goBackToTournamentScr = true;
    Dev::lastLeagueId = 3;
    screens->open(ScreenKind::of<chart::HistoryScreen>("HistoryScreen"));
    frames(2);
    screens->goBack(true);
    frames(60);
    auto chart = std::dynamic_pointer_cast<TournamentChartScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->league(), 3);
    EXPECT_FALSE(Dev::goBackToTournamentScr);
    Dev::clearTournamentReturn();
}

} // namespace
