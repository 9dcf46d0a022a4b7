/*
 * Connects the online-match flows to the screens through replaceable entries that install fills. A
 * greeted match arrives in openGame, which builds its set-up with makeInitParams and passes it,
 * room connection included, to the game-screen entry. A match that ended during an absence goes
 * through showMatchOverWhileAway, which darkens the screen, runs the post-match entry and
 * brightens the screen again. The two screen entries are looked up when they are needed, so a
 * replacement takes effect from the next call.
 */
#include "ui/matchmaking/MatchScreenHooks.h"

#include <cmath>
#include <vector>

#include "App.h"
#include "Dev.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/MatchJoiner.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/DisplayEvents.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/DisconnectedScreen.h"
#include "ui/screen/FindOpponentScreen.h"
#include "ui/screen/GameScreen.h"
#include "ui/hud/MatchViews.h"
#include "ui/screen/ScreenController.h"

// The function-local static is built on first use, and the returned reference lets callers assign
// the entry as well as call it.
MatchScreenHooks::GameOpener& MatchScreenHooks::openGameScreen() {
    static GameOpener opener;
    return opener;
}

MatchScreenHooks::PostMatch& MatchScreenHooks::showPostMatch() {
    static PostMatch show;
    return show;
}

std::shared_ptr<PoolGameInitParams> MatchScreenHooks::makeInitParams(const MatchGameStart& start) {
    const MatchWelcome& w = start.welcome;
    auto p = PoolGameInitParams::makeDefaultForMultiplayer(start.joiner, w.ud, w.oppud, w.table, w.isPlayer1);
    // A rejoined match restores table, turn and shot along with the turn time left; a fresh one
    // takes the wait for an absent opponent instead.
    if (start.catchup) {
        const RejoinCatchup& c = *start.catchup;
        p->setCatchupData(c.jsonWorld, c.jsonTurn, c.jsonShot, c.turnTimeLeft);
    } else {
        p->opponentTimeout = w.opponentTimeout;
    }
    // A total the room did not send becomes NaN, the same marker MatchFinder uses, so 0 stays a
    // real value.
    const std::vector<double> times{w.totalTimes[0].value_or(NAN), w.totalTimes[1].value_or(NAN)};
    p->setTotalTurnTimes(&times);
    p->unlockHonors = start.unlockHonors;
    return p;
}

namespace {

// Held weakly, so this reference does not keep the indicator alive after the popup layer lets it
// go.
std::weak_ptr<LoadingIndicator>& rejoinIndicator() {
    static std::weak_ptr<LoadingIndicator> shown;
    return shown;
}

void openGame(const MatchGameStart& start) {
    auto params = MatchScreenHooks::makeInitParams(start);
    // Both values are stored before the opener runs, so they are already in place while the game
    // screen is being built.
    if (start.returnToBracket) {
        Dev::lastLeagueId = start.leagueId;
        Dev::goBackToTournamentScr = true;
    }
    if (auto& open = MatchScreenHooks::openGameScreen()) {
        open(params);
    } else {
        Log::e("MatchScreenHooks: no game screen to open");
        // Nobody takes the room connection: leave the room.
        if (params->remoteOrNull) params->remoteOrNull->dispose();
    }
}

void showIndicator(const std::string& text) {
    auto popups = PopupController::instance();
    if (!popups) return;
    auto indicator = LoadingIndicator::create(true, text);
    indicator->setName("rejoinIndicator");
    Log::ii("MatchScreenHooks: rejoin indicator: $$", text);
    rejoinIndicator() = indicator;
    popups->showLoadingIndicator(indicator);
}

void setIndicatorText(const std::string& text) {
    if (auto indicator = rejoinIndicator().lock()) indicator->setText(text);
}

void removeIndicator() {
    auto indicator = rejoinIndicator().lock();
    rejoinIndicator().reset();
    auto popups = PopupController::instance();
    // The slot may hold a newer indicator of someone else by now.
    if (indicator && popups && popups->loading() == indicator) popups->removeLoading();
}

// Tweens the wall's opacity; a wall that went with its screen is left alone
// and `then` still runs.
void fade(const std::weak_ptr<platform::Quad>& wall, double to, double seconds, std::function<void()> then) {
    auto w = wall.lock();
    if (!w) {
        if (then) then();
        return;
    }
    auto& clock = platform::FrameClock::main();
    // Two tweens on one wall would both write its opacity, so a fade still running is removed
    // before the next begins.
    clock.removeTweens(w.get());
    clock.tween(w.get(), seconds)
        ->animate([wall] { auto q = wall.lock(); return q ? q->alpha() : 0.0; },
                  [wall](double a) {
                      if (auto q = wall.lock()) q->setAlpha(static_cast<float>(a));
                  },
                  to)
        .onComplete(std::move(then));
}

// The application's post-match sequence; `removed` runs once its result
// view has left the display.
void showEndGame(const MatchEndData& result, std::function<void()> removed) {
    // Runs `removed` on the failure paths too, with no sequence or no view, because the caller
    // relies on it to take the dark wall away.
    auto& endGame = App::_I_().endGame;
    if (!endGame) {
        Log::e("MatchScreenHooks: no post-match sequence to show the result");
        if (removed) removed();
        return;
    }
    endGame->makeAndShowView(result);
    auto view = endGame->getView();
    if (!view) {
        if (removed) removed();
        return;
    }
    // The shared holder makes the callback run once: it is moved out and emptied before the call,
    // so a second removal event finds nothing to run.
    auto once = std::make_shared<std::function<void()>>(std::move(removed));
    view->addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [once](platform::Event&) {
        auto cb = std::move(*once);
        *once = nullptr;
        if (cb) cb();
    });
}

} // namespace

// Should run once the screen controller exists, since the disconnect screen is registered on the
// instance found here. The other callbacks look the controller up each time they run.
void MatchScreenHooks::install() {
    openGameScreen() = [](std::shared_ptr<PoolGameInitParams> params) {
        auto screens = ScreenController::instance();
        if (!screens) {
            Log::e("MatchScreenHooks: no screen stack to open the game screen on");
            // With no screen to take over the connection, the room is left here, as openGame does
            // when the opener itself is empty.
            if (params && params->remoteOrNull) params->remoteOrNull->dispose();
            return;
        }
        screens->open<GameScreen>(std::move(params));
    };
    showPostMatch() = showEndGame;
    // The game screen's finished online match, unless the post-match views set their own.
    if (!MatchViews::current().makeAndShowView) {
        MatchViews::current().makeAndShowView = [](const std::shared_ptr<MatchEndData>& result) {
            if (result && App::_I_().endGame) App::_I_().endGame->makeAndShowView(*result);
        };
    }
    MatchJoiner::gameOpener() = [](const MatchGameStart& start) { openGame(start); };
    AutoMatchRejoiner::indicator() = {showIndicator, setIndicatorText, removeIndicator};
    AutoMatchRejoiner::matchOverHandler() = [](const std::string& result) { showMatchOverWhileAway(result); };
    if (auto screens = ScreenController::instance())
        screens->disconnectedScreen = ScreenKind::of<DisconnectedScreen>("DisconnectedScreen");
    // The main menu's 1-on-1 buttons.
    auto& links = MainMenuLinks::get().open;
    // One pass per mode: false fills FindOpponent and true fills FindOpponentPlus. Answering false
    // tells the menu that nothing opened, so its control can turn on again.
    for (bool plus : {false, true}) {
        links[plus ? MainMenuHost::Target::FindOpponentPlus : MainMenuHost::Target::FindOpponent] = [plus](int) {
            auto screens = ScreenController::instance();
            if (!screens) return false;
            screens->open<FindOpponentScreen>(plus);
            return true;
        };
    }
}

void MatchScreenHooks::showMatchOverWhileAway(const std::string& resultJson) {
    auto result = MatchEndData::fromJSON(resultJson);
    if (!result) {
        Log::e("MatchScreenHooks: the result of the match cannot be read");
        return;
    }
    std::shared_ptr<platform::Container> host;
    // The wall goes on the current screen, or on the controller's parent sprite when no screen is
    // open. Without a controller there is no wall, and fade then runs its continuation at once, so
    // the result is still shown.
    if (auto screens = ScreenController::instance()) {
        host = screens->getCurrentScreen();
        if (!host) host = screens->parentSprite();
    }
    std::shared_ptr<platform::Quad> wall;
    if (host) {
        wall = platform::Quad::create(static_cast<float>(App::DESIGN_W()), App::DESIGH_H, 0x000000);
        wall->setName("matchOverWall");
        wall->setAlpha(0);
        host->addChild(wall);
    }
    std::weak_ptr<platform::Quad> weakWall = wall;
    auto fadeBack = [weakWall] {
        fade(weakWall, 0, 0.25, [weakWall] {
            if (auto q = weakWall.lock()) q->removeFromParent();
        });
    };
    // Captures a copy of the result, because the local one is gone by the time the half-second
    // fade ends. The user data are applied before the post-match entry runs, so its views can read
    // the new values.
    auto show = [result = *result, fadeBack]() {
        App& a = App::_I_();
        if (a.user) a.user->updateFromVO(result.userDataChanges);
        if (auto& post = showPostMatch()) {
            post(result, fadeBack);
        } else {
            Log::e("MatchScreenHooks: no post-match sequence to show the result");
            fadeBack();
        }
    };
    // The wall goes to 0.9 opacity in 0.5 s, then the result shows; once its view is removed,
    // fadeBack takes 0.25 s to reach 0 and detaches the wall.
    fade(weakWall, 0.9, 0.5, show);
}
