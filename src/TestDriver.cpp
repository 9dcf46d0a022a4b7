/*
 * Drives the running application from text lines read from a pipe and answers on standard output
 * with lines that begin with "drive:". Each frame plays one queued touch, advances the scripted
 * player, counts down a frame wait, runs the complete lines that have arrived and then checks
 * popups and waits. Commands that need time, such as a drag, a wait or a screenshot, only store
 * what is wanted; later frames or the render handler finish and report them. A wait does not hold
 * back the lines after it, so a script should read the report before sending what depends on it.
 */
#include "TestDriver.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/ctrl/PlayerControlEvent.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/demo/MatchDemo.h"
#include "billiard/multi/TurnData.h"
#include "billiard/rules/TurnType.h"
#include "billiard/world/Pocket.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/Table.h"
#include "billiard/world/ball/Ball.h"
#include "platform/audio/NativeSounds.h"
#include "platform/display/Container.h"
#include "platform/controls/Label.h"
#include "platform/controls/ToggleSwitch.h"
#include "platform/controls/TextInput.h"
#include "platform/display/Stage.h"
#include "data/local/UserPreferences.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "platform/runtime/Links.h"
#include "ui/account/EditPasswordPopup.h"
#include "ui/account/UsernameChange.h"
#include "ui/component/BaseCurrencyUI.h"
#include "engine/display/CustomTextInput.h"
#include "engine/friends/FriendsManager.h"
#include "platform/display/Image.h"
#include "ui/component/TextInputComponent.h"
#include "ui/friends/FriendsDriver.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/PopUpObject.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentData.h"
#include "utils/PseudoRandom.h"

TestDriver::TestDriver(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage, std::string pipePath)
    : runtime_(runtime), stage_(std::move(stage)), path_(std::move(pipePath)) {
    // Non-blocking, so a pipe with no writer yet never holds the frame.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Without the pipe no handler is registered and the link recorder is left alone; the object
    // then stays idle, and the destructor tests for this case.
    if (fd_ < 0) return;
    frameHandle_ = runtime_.addFrameHandler([this](double) { frame(); });
    // A driven client opens no browser: the links it would open are reported.
    // The test profile's record of links (if any) still gets each one.
    previousLinks_ = platform::linkRecorder();
    platform::setLinkRecorder([this](const std::string& url) {
        if (previousLinks_) previousLinks_(url);
        report("opened link " + url);
    });
    // Render handlers run in the order they were added: the stage has drawn by now.
    renderHandle_ = runtime_.addRenderHandler([this] {
        if (screenshot_.empty()) return;
        // The path is taken out before the shot is written, so one request gives one picture and
        // not one per frame.
        const std::string path = std::exchange(screenshot_, {});
        report(runtime_.writeScreenshot(path) ? "screenshot " + path : "error screenshot " + path);
    });
    backgroundHandle_ = runtime_.addBackgroundFrameHandler([this](double) {
        // A negative value means that no timed stay in the background is running. It is set back
        // to -1 before the return to the foreground, so the return happens once.
        if (backgroundUntil_ < 0 || runtime_.millis() < backgroundUntil_) return;
        backgroundUntil_ = -1;
        reportTime("foreground");
        report("foreground");
        runtime_.setForeground(true);
    });
    // Screen changes are followed only if the application object exists by now; this is not tried
    // again later.
    if (App::hasInstance())
        screenListener_ = App::_I_().events->addEventListener(App::SCREEN_CHANGED, [this](const auto&) {
            report("screenChanged");
            if (auto screens = ScreenController::instance())
                if (auto current = screens->getCurrentScreen()) reportTime("screen " + className(*current));
        });
}

// The handlers capture this object, so each one that was registered is taken away before the
// object goes. The link recorder is put back only if the pipe had opened: otherwise it was never
// replaced, and previousLinks_ would wipe it with an empty function.
TestDriver::~TestDriver() {
    if (fd_ >= 0) platform::setLinkRecorder(previousLinks_);
    if (frameHandle_) runtime_.removeHandler(frameHandle_);
    if (renderHandle_) runtime_.removeHandler(renderHandle_);
    if (backgroundHandle_) runtime_.removeHandler(backgroundHandle_);
    if (screenListener_ && App::hasInstance()) App::_I_().events->removeEventListener(screenListener_);
    if (fd_ >= 0) ::close(fd_);
}

// Sends the bracket as one JSON line, or "bracket none" when the current screen is not a chart or
// its model is not there yet.
void TestDriver::reportBracket() {
    auto screens = ScreenController::instance();
    auto chart = screens ? std::dynamic_pointer_cast<TournamentChartScreen>(screens->getCurrentScreen()) : nullptr;
    if (!chart || !chart->model()) {
        report("bracket none");
        return;
    }
    const TournamentData& m = *chart->model();
    // Each slot as [left id, right id, winner id]: -1 undecided, -2 decided for neither seat.
    nlohmann::json td = nlohmann::json::array();
    // Each round gets its array up front, so a round without pairs still shows as an empty list
    // and the indexing below stays in range.
    for (int r = 0; r < m.countRounds(); ++r) td.push_back(nlohmann::json::array());
    for (const PairData* p = m.pairs.head(); p; p = p->next) {
        // For players 7 and 9: undecided gives [7,9,-1], a win for the second gives [7,9,9], and a
        // finished pair with no winner gives [7,9,-2].
        const int w = !p->isOver() ? -1 : p->u1.hasWon ? p->u1.userID : p->u2.hasWon ? p->u2.userID : -2;
        if (p->roundIndex >= 0 && p->roundIndex < m.countRounds())
            td[static_cast<std::size_t>(p->roundIndex)].push_back({p->u1.userID, p->u2.userID, w});
    }
    nlohmann::json out = {{"league", chart->league()},
                          {"cr", m.currentRoundNumber()},
                          {"state", m.state.toString()},
                          {"myRound", m.myRoundIndex},
                          {"myMatch", m.myMatchIndex},
                          {"dangerous", chart->leavingIsDangerous()},
                          {"td", td}};
    report("bracket " + out.dump());
}

void TestDriver::report(const std::string& line) {
    std::printf("drive: %s\n", line.c_str());
    // Output that goes to a pipe or file is held in a buffer, so without the flush a waiting
    // script would see the line late.
    std::fflush(stdout);
}

// The moment is written in milliseconds with one decimal place, for example "time foreground
// 12345.7".
void TestDriver::reportTime(const std::string& event) {
    // steady_clock is the system-wide monotonic clock here, so a script can
    // set these moments against the moment it started the process.
    const auto now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch());
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", now.count());
    report("time " + event + " " + ms);
}

namespace {
// At depth 0 only the object itself is compared; a depth of 4 reaches four levels of children.
// Visibility is not considered here, unlike in find().
bool holdsClass(const platform::DisplayObject& object, const std::string& cls, int depth) {
    if (TestDriver::className(object) == cls) return true;
    if (depth == 0) return false;
    if (auto* c = dynamic_cast<const platform::Container*>(&object))
        for (const auto& child : c->children())
            if (holdsClass(*child, cls, depth - 1)) return true;
    return false;
}
} // namespace

void TestDriver::checkLogo() {
    if (!stage_) return;
    // The logo stands a few levels below the stage, in the scene's scaled layer.
    const bool shown = holdsClass(*stage_, "Logo", 4);
    // Only the change from shown to gone is reported. A logo that comes back and leaves again is
    // reported again.
    if (logoShown_ && !shown) reportTime("logoGone");
    logoShown_ = shown;
}

void TestDriver::sendToBackground(const std::string& ms) {
    char* end = nullptr;
    const double wait = std::strtod(ms.c_str(), &end);
    // The whole text must be a number: "500ms" stops at the "m" and is refused. An empty text
    // needs its own test, as it would otherwise read as 0. Writing !(wait >= 0) also refuses NaN,
    // which fails every comparison. The longest stay is 3.6e6 ms, one hour.
    if (ms.empty() || *end != '\0' || !(wait >= 0) || wait > 3.6e6) {
        report("error background needs milliseconds");
        return;
    }
    // The deadline is set before the switch, because the background frames compare the clock with
    // it.
    backgroundUntil_ = runtime_.millis() + wait;
    report("background");
    runtime_.setForeground(false);
}

// typeid on a reference to a polymorphic object gives its real class, not the declared one. The
// namespace is cut off, so platform::Label becomes "Label"; if demangling fails, the raw name is
// used.
std::string TestDriver::className(const platform::DisplayObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc. The text has been copied into `name` by now,
    // and freeing a null pointer does nothing.
    std::free(plain);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

platform::DisplayObject* TestDriver::find(platform::DisplayObject& root, const std::string& name) {
    // A hidden object hides its whole subtree from the search, so a command cannot reach what a
    // player could not see.
    if (!root.visible()) return nullptr;
    // "outer/inner": the object named inner inside the one named outer.
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        // The name is split at its first slash: "shop/panel/ok" finds "shop" and then looks for
        // "panel/ok" inside it. Only the first "shop" found is tried; if it lacks the rest, the
        // search fails.
        auto* outer = find(root, name.substr(0, slash));
        return outer ? find(*outer, name.substr(slash + 1)) : nullptr;
    }
    // The object is compared before its children, so a container hides a descendant of the same
    // name.
    if (root.name() == name) return &root;
    if (auto* c = dynamic_cast<platform::Container*>(&root)) {
        // Topmost children first: the one a finger would reach.
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* hit = find(**it, name)) return hit;
    }
    return nullptr;
}

// Works like find(), but compares the full text of a label: "Play" does not match "Play now".
platform::DisplayObject* TestDriver::findText(platform::DisplayObject& root, const std::string& text) {
    if (!root.visible()) return nullptr;
    if (auto* label = dynamic_cast<platform::Label*>(&root); label && label->text() == text) return &root;
    if (auto* c = dynamic_cast<platform::Container*>(&root)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* hit = findText(**it, text)) return hit;
    }
    return nullptr;
}

platform::DisplayObject* TestDriver::findBeside(const std::string& args) {
    // "NAME TEXT": the object named NAME in the closest ancestor of the label showing TEXT that holds one.
    const auto space = args.find(' ');
    if (space == std::string::npos || !stage_) return nullptr;
    // The name ends at the first blank and so cannot hold one, while the text may.
    const std::string name = args.substr(0, space), text = args.substr(space + 1);
    platform::DisplayObject* label = findText(*stage_, text);
    // Climbing one parent at a time makes the nearest match win. In a list whose rows each have a
    // "buy" button, the label's own row is searched before the list that holds the others.
    for (platform::Container* up = label ? label->parent() : nullptr; up; up = up->parent())
        if (auto* hit = find(*up, name)) return hit;
    return nullptr;
}

// The first word is the command and the remainder is kept whole, so names and texts may hold
// blanks where the command allows it. Bad input gives an "error" line and changes nothing.
void TestDriver::execute(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty()) return;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (cmd == "tap" || cmd == "tap-text" || cmd == "tap-beside") {
        platform::DisplayObject* target = nullptr;
        if (stage_ && !rest.empty()) {
            if (cmd == "tap") target = find(*stage_, rest);
            else if (cmd == "tap-text") target = findText(*stage_, rest);
            else target = findBeside(rest);
        }
        if (!target) {
            report(cmd == "tap" ? "error no " + rest : "error no text " + rest);
            return;
        }
        // Bounds are taken in stage coordinates, the ones injectTouch() is given. The touch goes
        // to the middle: x 100 with width 40 gives 120.
        const auto b = target->getBounds(stage_.get());
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        // A tap begins and ends within one frame, whereas a drag is spread over several.
        stage_->injectTouch(platform::TouchPhase::Began, 1, x, y);
        stage_->injectTouch(platform::TouchPhase::Ended, 1, x, y);
        report((cmd == "tap" ? "tapped " : cmd == "tap-text" ? "tapped text " : "tapped beside ") + rest);
    } else if (cmd == "drag" || cmd == "where") {
        std::istringstream a(rest);
        std::string name;
        float dx = 0, dy = 0;
        a >> name;
        // Only a drag needs the two numbers; "where" shares the lookup and takes the name alone.
        if (cmd == "drag" && !(a >> dx >> dy)) {
            report("error drag needs a name and a movement");
            return;
        }
        auto* target = stage_ && !name.empty() ? find(*stage_, name) : nullptr;
        if (!target) {
            report("error no " + name);
            return;
        }
        const auto b = target->getBounds(stage_.get());
        if (cmd == "where") {
            std::ostringstream o;
            o << "where " << name << ' ' << static_cast<int>(b.x) << ' ' << static_cast<int>(b.y) << ' '
              << static_cast<int>(b.width) << ' ' << static_cast<int>(b.height);
            report(o.str());
            return;
        }
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        constexpr int STEPS = 10;
        // The drag is queued, and stepTouches() plays one entry per frame: the start, 10 moves and
        // the end, 12 frames in all. With dx = 50 each move goes 5 further. The report is tied to
        // the last entry, so "dragged" appears only once the finger is up.
        touches_.push_back({static_cast<int>(platform::TouchPhase::Began), x, y, {}});
        for (int i = 1; i <= STEPS; ++i)
            touches_.push_back({static_cast<int>(platform::TouchPhase::Moved), x + dx * i / STEPS, y + dy * i / STEPS, {}});
        touches_.push_back({static_cast<int>(platform::TouchPhase::Ended), x + dx, y + dy, "dragged " + name});
    } else if (cmd == "back") {
        runtime_.pressBackKey();
        report("back");
    } else if (cmd == "wait") {
        std::istringstream w(rest);
        std::string kind, cls;
        w >> kind >> cls;
        if (kind == "frames") {
            int n = 0;
            if (!(std::istringstream(cls) >> n) || n < 1) {
                report("error wait frames needs a count");
                return;
            }
            // framesAsked_ marks a count as running and keeps the number for the report. A second
            // "wait frames" replaces the first. frame() counts down before it reads commands, so a
            // count of 1 ends on the next frame.
            framesLeft_ = framesAsked_ = n;
            return;
        }
        // A text may hold blanks: all of the line after the word.
        if (kind == "text") {
            std::string more;
            std::getline(w, more);
            // The first word was read without the blanks after it, and getline keeps them: "Play
            // now" is joined again from "Play" and " now".
            cls += more;
        }
        if ((kind != "screen" && kind != "popup" && kind != "object" && kind != "text") || cls.empty()) {
            report("error wait needs screen, popup, object or text and a name");
            return;
        }
        waits_.push_back({kind, cls});
        // New popups are reported before the waits are checked, so "popup X" comes out ahead of
        // "found popup X".
        reportNewPopups();
        checkWaits();
    } else if (cmd == "screenshot") {
        if (rest.empty()) report("error screenshot needs a path");
        else {
            screenshot_ = rest;
            // An unchanged frame would not be drawn, and the shot would read an empty buffer.
            runtime_.requestRedraw();
        }
    } else if (cmd == "read") {
        readText(rest);
    } else if (cmd == "type") {
        typeInto(rest);
    } else if (cmd == "popup") {
        openPopup(rest);
    } else if (cmd == "tutorial" && rest == "off") {
        if (!App::hasInstance() || !App::_I_().preferences) {
            report("error no preferences");
            return;
        }
        App::_I_().preferences->setTutorialModeOn(false);
        report("tutorial off");
    } else if (cmd == "sounds") {
        if (rest.empty()) {
            report("error sounds needs a sound name");
            return;
        }
        report("sounds loaded " + std::to_string(platform::NativeSounds::loadedCount()) + " started " +
               std::to_string(platform::NativeSounds::startedCount(rest)));
    } else if (cmd == "user" && rest.empty()) {
        reportUser();
    } else if (cmd == "picture") {
        reportPicture(rest);
    } else if (cmd == "friends") {
        report(friendsDriverCommand(rest));
    } else if (cmd == "autoplay") {
        setAutoplay(rest);
    } else if (cmd == "bracket") {
        reportBracket();
    } else if (cmd == "background") {
        sendToBackground(rest);
    } else if (cmd == "quit") {
        report("quit");
        runtime_.quit();
    } else {
        report("error unknown command " + cmd);
    }
}

// Accepts "on", "on SEED" or "off", with a seed of 1 when none is given. A seed after "off", an
// extra word or a seed that is not finite is refused, and the running state is kept.
void TestDriver::setAutoplay(const std::string& args) {
    std::istringstream in(args);
    std::string mode, extra;
    double seed = 1;
    in >> mode;
    const bool seeded = static_cast<bool>(in >> seed);
    // The failed read is cleared so that the leftover word can be read into `extra`. Without this,
    // "on quick" would pass as a plain "on".
    if (!seeded) in.clear();
    in >> extra;
    if ((mode != "on" && mode != "off") || (mode == "off" && seeded) || !extra.empty() || !std::isfinite(seed)) {
        report("error autoplay takes on [SEED] or off");
        return;
    }
    // The whole state is replaced, so the draw counters start from zero and the same seed starts
    // the same series again.
    autoplay_ = {};
    autoplay_.on = mode == "on";
    autoplay_.seed = seed;
    report("autoplay " + mode);
}

namespace {
// Frames the scripted player shows its aim before it shoots.
constexpr int AUTOPLAY_AIM_FRAMES = 20;
// How far from the cue ball (table units) the aiming finger sweeps, and how
// far behind the object ball a cue ball in hand goes.
constexpr double AUTOPLAY_AIM_REACH = 2;
// This is added to twice the ball's radius, so for balls of equal size it is the gap between their
// surfaces.
constexpr double AUTOPLAY_BEHIND = 0.45;

// A finger on the match's touch layer at a table point, given in stage
// pixels as a touch on the screen would be.
void touchTable(PoolGame& g, platform::TouchPhase phase, const platform::Vec2& at) {
    // With the table centre at x = 400 and 50 pixels per unit, a table x of 2 becomes 500.
    const platform::Vec2 c = g.tableCentreOnStage();
    const double k = g.pixelsPerUnit();
    const TouchInput t{phase, c.x + at.x * k, c.y + at.y * k};
    g.touchHandler->onTouch(&t);
}
} // namespace

// Plays the local side a little per frame, as a small state machine kept in a.step: 0 places a
// ball in hand, 1 aims and picks power and spin, 2 shows the aim for a while, and 3 has shot and
// waits for the next turn number. Each early return simply leaves the work to a later frame.
void TestDriver::autoplayFrame() {
    auto& a = autoplay_;
    if (!a.on) return;
    auto screens = ScreenController::instance();
    auto screen = screens ? std::dynamic_pointer_cast<GameScreen>(screens->getCurrentScreen()) : nullptr;
    PoolGame* g = screen ? screen->game() : nullptr;
    // A scale that is not above zero would put each touch on the table centre, so nothing is
    // played until the table has a real size.
    if (!g || !g->rules || !g->world || !g->touchHandler || !g->localControl || !(g->pixelsPerUnit() > 0)) return;
    const long turn = g->rules->turnNumber();
    // A new match (its game may take the address of the last one, but its turns count from the start).
    if (a.game != g || turn < a.turn) {
        a.game = g;
        // Both -1 values differ from any turn counted from zero upwards, so the first turn of the
        // new match is taken as new.
        a.turn = -1;
        a.shown = -1;
        a.draws = 0;
        a.spinDraws = 0;
    }
    const PoolGamePhase& phase = g->phase();
    if (turn != a.shown && (phase.isAiming() || phase.isPocketSelect())) {
        // What this client shows of the turn that began, on either side's
        // turn: the record's terms (who shoots, the kind of turn, the foul,
        // each player's group balls left) and the spin its selector holds.
        a.shown = turn;
        const auto& spin = g->currentPlayer().ctrl().SPIN();
        report("autoplay turn " + std::to_string(turn) + " " + TurnData::fromRules(*g->rules).toJson().dump() +
               " spin " + nlohmann::json{spin.x, spin.y}.dump());
    }
    // Acts only on this client's own turn and with the balls at rest, because the plan is made
    // from where they lie.
    if (!g->isLocalTurn() || g->isFrozen() || !(phase.isAiming() || phase.isPocketSelect()) ||
        !g->world->isWorldAsleep())
        return;
    // A popup over the table (the first pocket call's hint, the menu) keeps
    // a player's finger off it until it is closed.
    if (anyPopupShows()) return;
    // The steps start over once per turn. A pocket called during this turn is kept for the aiming
    // that follows, since the turn number stays the same.
    if (turn != a.turn) {
        a.turn = turn;
        a.step = 0;
        a.waited = 0;
        a.pocket = -1;
    }
    if (phase.isPocketSelect()) {
        // The pocket the coming shot goes for, as the pocket marks are tapped.
        double probe = a.draws;
        // The planner gets a copy of the draw counter, so whatever it does to its argument, the
        // later aiming plan still starts from a.draws.
        const auto plan = MatchDemo::planScriptedShot(*g, a.seed, probe);
        const Ball& eight = g->ball(8);
        // If the plan names no pocket, the one closest to ball 8 is called, so the turn can go on.
        a.pocket = plan.pocket >= 0 ? plan.pocket
                                    : static_cast<int>(g->world->table().getClosestPocket(eight.x(), eight.y()).index);
        g->onPocketSelected(a.pocket);
        report("autoplay pocket " + std::to_string(a.pocket));
        return;
    }
    // The match opens its touch layer on the frame after the turn starts.
    if (!g->touchHandler->enabled) return;
    // A called pocket is passed on to the planner so that the shot goes for the pocket that was
    // announced; other turns pass -1.
    const int onlyPocket = g->rules->turnRequiresPocketSelection() ? a.pocket : -1;
    using platform::TouchPhase;
    using platform::Vec2;
    if (a.step == 0) {
        // Moved on before the attempt, so the ball is placed at most once per turn. If the plan
        // offers no ball and pocket, aiming follows within this same frame.
        a.step = 1;
        if (g->draggingAllowed() && !g->rules->turnType().isBreaking()) {
            // Ball in hand: the cue ball goes straight behind the ball the
            // shot would go for, in line with its pocket.
            double probe = a.draws;
            const auto plan = MatchDemo::planScriptedShot(*g, a.seed, probe, onlyPocket);
            if (plan.ball >= 0 && plan.pocket >= 0) {
                const Ball& t = g->ball(plan.ball);
                const auto& pocket = *g->world->table().pockets()[static_cast<std::size_t>(plan.pocket)];
                // The vector points from the pocket to the ball and is carried on past it. With
                // the ball at (3,0), the pocket at (5,0) and a radius of 0.25, its length becomes
                // 0.95 and the cue ball goes to (2.05,0), in line with both.
                Vec2 back(t.x() - pocket.holeCenter.x, t.y() - pocket.holeCenter.y);
                back.setMagnitude(2 * t.radius() + AUTOPLAY_BEHIND);
                const Vec2 to(t.x() + back.x, t.y() + back.y);
                touchTable(*g, TouchPhase::Began, g->cueBallPosition());
                touchTable(*g, TouchPhase::Moved, to);
                touchTable(*g, TouchPhase::Ended, to);
                return;  // aimed on the next frame, from where the ball came to lie
            }
        }
    }
    if (a.step == 1) {
        // The cue turns by the angle the finger sweeps around the cue ball.
        const auto plan = MatchDemo::planScriptedShot(*g, a.seed, a.draws, onlyPocket);
        const Vec2 cue = g->cueBallPosition();
        const double from = g->currentAngleRadians();
        // Both ends lie at the same distance from the cue ball, so only the angle changes. With
        // the cue ball at (1,1), turning from 0 to a quarter circle moves the finger from (3,1) to
        // (1,3).
        const Vec2 start(cue.x + AUTOPLAY_AIM_REACH * std::cos(from), cue.y + AUTOPLAY_AIM_REACH * std::sin(from));
        const Vec2 end(cue.x + AUTOPLAY_AIM_REACH * std::cos(plan.angle), cue.y + AUTOPLAY_AIM_REACH * std::sin(plan.angle));
        touchTable(*g, TouchPhase::Began, start);
        touchTable(*g, TouchPhase::Moved, end);
        touchTable(*g, TouchPhase::Ended, end);
        // Over the whole shot space: now and then a touch or full power, and
        // on most shots a spin, set as the spin selector sets it and closed.
        auto next = [&a] { return PseudoRandom::makeNormal(a.seed * 104729 + ++a.spinDraws); };
        a.power = plan.power;
        if (!g->rules->turnType().isBreaking()) {
            // A draw below 0.15 makes a soft shot, one above 0.85 full power, and those between
            // keep the planned power. For a soft shot a second draw of 0.5 gives 0.03 + 0.05 =
            // 0.08. The break always keeps its planned power.
            const double kind = next();
            if (kind < 0.15) a.power = 0.03 + 0.1 * next();
            else if (kind > 0.85) a.power = 1;
        }
        if (next() < 0.6) {
            // A draw of 0.25 becomes -0.5 and one of 0.5 becomes 0. The two are drawn in a fixed
            // order, and each draw depends only on the seed and the counter, so a repeat with the
            // same choices gets the same spin.
            const double sx = 2 * next() - 1, sy = 2 * next() - 1;
            g->currentPlayer().ctrl().setSpin(sx, sy);
            g->onSpinLocallySelected();
            report("autoplay spin " + std::to_string(turn) + " " + nlohmann::json{sx, sy}.dump());
        }
        a.step = 2;
        return;
    }
    // Only frames that come this far are counted: while a popup is up or the match is frozen, the
    // count stands still. The shot goes off on the 20th counted frame.
    if (a.step == 2 && ++a.waited >= AUTOPLAY_AIM_FRAMES) {
        // The power bar's drag and release.
        g->localControl->dispatchEventWith(PlayerControlEvent::CHANGE_POWER, a.power);
        g->localControl->dispatchEventWith(PlayerControlEvent::PLAY_SHOT);
        // No branch handles step 3, so nothing more is done until the turn number changes.
        a.step = 3;
        report("autoplay shot " + std::to_string(turn));
    }
}

// Plays one queued entry per frame, which gives the application a frame between movements as with
// a real finger. The entry is copied and removed first, so the queue has already moved on when the
// touch is handled.
void TestDriver::stepTouches() {
    if (touches_.empty() || !stage_) return;
    const TouchStep step = touches_.front();
    touches_.pop_front();
    stage_->injectTouch(static_cast<platform::TouchPhase>(step.phase), 1, step.x, step.y);
    if (!step.done.empty()) report(step.done);
}

void TestDriver::typeInto(const std::string& args) {
    const auto space = args.find(' ');
    // Without a blank the whole argument is the name and the text is empty, which just clears the
    // field.
    const std::string name = args.substr(0, space), text = space == std::string::npos ? "" : args.substr(space + 1);
    auto* target = stage_ && !name.empty() ? find(*stage_, name) : nullptr;
    // A named holder (a panel) stands for the first field inside it.
    const std::function<platform::TextInput*(platform::DisplayObject*)> field =
        [&field](platform::DisplayObject* o) -> platform::TextInput* {
        // Hidden holders are skipped, and children are searched from first to last, the reverse of
        // the order find() uses.
        if (!o || !o->visible()) return nullptr;
        if (auto* plain = dynamic_cast<platform::TextInput*>(o)) return plain;
        if (auto* framed = dynamic_cast<TextInputComponent*>(o)) return framed->input()->input().get();
        if (auto* custom = dynamic_cast<CustomTextInput*>(o)) return custom->input().get();
        if (auto* c = dynamic_cast<platform::Container*>(o))
            for (const auto& child : c->children())
                if (auto* in = field(child.get())) return in;
        return nullptr;
    };
    // A missing target gives null here too, so an unknown name and a holder without a field end in
    // the same error.
    platform::TextInput* input = field(target);
    if (!input) {
        report("error no text input " + name);
        return;
    }
    // The text replaces what the field held, typed as from the keyboard.
    input->setText("");
    input->typeText(text);
    report("typed " + name);
}

// What is read depends on the class: the hint line of a framed input and not its typed text, the
// inner label of a currency counter, the text of a label, or on and off for a switch. Casting a
// null target gives null, so a name that is not found falls through to the error.
void TestDriver::readText(const std::string& name) {
    auto* target = stage_ && !name.empty() ? find(*stage_, name) : nullptr;
    if (auto* framed = dynamic_cast<TextInputComponent*>(target)) {
        report("read " + name + ": " + framed->hintLine()->text());
    } else if (auto* counter = dynamic_cast<BaseCurrencyUI*>(target)) {
        report("read " + name + ": " + counter->txt()->text());
    } else if (auto* label = dynamic_cast<platform::Label*>(target)) {
        report("read " + name + ": " + label->text());
    } else if (auto* toggle = dynamic_cast<platform::ToggleSwitch*>(target)) {
        report("read " + name + ": " + (toggle->isSelected() ? "on" : "off"));
    } else {
        report("error no text " + name);
    }
}

void TestDriver::reportUser() {
    const auto data = App::hasInstance() && App::_I_().user ? App::_I_().user->userData() : nullptr;
    if (!data) {
        report("error no user");
        return;
    }
    // Maps by id are written with text keys, as JSON objects take them.
    nlohmann::json cues = nlohmann::json::object(), shards = nlohmann::json::object();
    for (const auto& [id, charge] : data->cues) cues[std::to_string(id)] = charge;
    for (const auto& [id, held] : data->cueShards) shards[std::to_string(id)] = held;
    nlohmann::json out{{"id", data->id},         {"gold", data->gold},     {"energy", data->energy},
                       {"level", data->level},   {"avatar", data->avatarID}, {"cue", data->cueCrr},
                       {"cues", cues},           {"shards", shards},       {"avatars", data->avatars},
                       {"chats", data->chats},   {"friendSlotPack", nullptr}};
    // The entry stays null unless the friends service exists and has a current slot pack.
    if (auto friends = FriendsManager::instance())
        if (auto pack = friends->crrSlotPack()) out["friendSlotPack"] = pack->id;
    report("user " + out.dump());
}

void TestDriver::reportPicture(const std::string& name) {
    auto* image = stage_ && !name.empty() ? dynamic_cast<platform::Image*>(find(*stage_, name)) : nullptr;
    if (!image) {
        report("error no picture " + name);
        return;
    }
    // The packaged picture's name, found by the texture the asset manager hands out for it.
    const auto& assets = App::hasInstance() ? App::_I_().assets : nullptr;
    // Stays "unknown" when no named texture is the one in use. If several names share that
    // texture, the first in the asset manager's list is reported.
    std::string shown = "unknown";
    if (assets && image->texture())
        for (const auto& n : assets->getTextureNames())
            if (assets->getTexture(n) == image->texture()) {
                shown = n;
                break;
            }
    report("picture " + name + ": " + shown);
}

void TestDriver::openPopup(const std::string& cls) {
    auto popups = PopupController::instance();
    // The popups a test may open by name, without the control that opens them.
    if (popups && cls == "ChangeLanguagePopup") {
        popups->showPopup(PopupClass::of<ChangeLanguagePopup>());
        report("opened popup " + cls);
        return;
    }
    // The helper reports its own success, so only a refusal goes on to the error below.
    if (openAccountPopup(cls)) return;
    report("error no popup " + cls);
}

// False means that nothing was opened, either because the arguments do not fit or because the
// application is not ready, and the caller then reports the error.
bool TestDriver::openAccountPopup(const std::string& args) {
    // "EditPasswordPopup personal|security", "EditTextPopup PRICE" (the username change).
    std::istringstream in(args);
    std::string cls, arg;
    in >> cls >> arg;
    auto popups = PopupController::instance();
    if (!popups || !App::hasInstance()) return false;
    if (cls == "EditPasswordPopup" && (arg == "personal" || arg == "security")) {
        popups->showPopupInstance(std::make_shared<EditPasswordPopup>(arg == "personal"));
    } else if (cls == "EditTextPopup" && !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos &&
               arg.size() < 7) {
        const auto& user = App::_I_().user->userData();
        // The price has passed as digits only and at most six of them, so std::stoi cannot throw
        // or overflow; the largest is 999999. A user without a name opens the popup with an empty
        // text.
        UsernameChange::open(user && user->username ? *user->username : std::string(), std::stoi(arg),
                             [this](int next) { report("username changed, next price " + std::to_string(next)); });
    } else {
        return false;
    }
    report("opened popup " + cls);
    return true;
}

void TestDriver::frame() {
    // Touches come before commands, so a drag read in this frame starts in the next one.
    stepTouches();
    autoplayFrame();
    if (framesAsked_ && --framesLeft_ <= 0) {
        report("waited " + std::to_string(framesAsked_) + " frames");
        framesAsked_ = 0;
    }
    checkLogo();
    readCommands();
    // After the commands, so a popup opened by one of them can be reported in this same frame,
    // ahead of the waits for it.
    reportNewPopups();
    checkWaits();
}

void TestDriver::readCommands() {
    if (fd_ < 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        // Zero means that no writer is connected, and a negative result that nothing is waiting or
        // the read failed. Either way the loop ends and the next frame tries again.
        if (n <= 0) break;
        partial_.append(buf, static_cast<std::size_t>(n));
        if (partial_.size() > 1 << 20) partial_.clear();  // no line is that long
    }
    std::size_t nl;
    // Only complete lines are run; the remainder stays for later frames. "tap o" followed in
    // another frame by "k" and a line end runs as "tap ok".
    while ((nl = partial_.find('\n')) != std::string::npos) {
        std::string line = partial_.substr(0, nl);
        partial_.erase(0, nl + 1);
        // A line ended in the Windows manner loses its carriage return, which would otherwise
        // become part of a name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        execute(line);
    }
}

bool TestDriver::screenShows(const std::string& cls) const {
    if (auto screens = ScreenController::instance())
        if (auto current = screens->getCurrentScreen(); current && className(*current) == cls) return true;
    // The first start's language screen stands above the layers, outside the screen stack.
    if (stage_) {
        // Looks exactly two levels below the stage, which is where a child added directly to the
        // scene lies when the scene itself is on the stage.
        for (const auto& root : stage_->children())
            if (auto* c = dynamic_cast<platform::Container*>(root.get()))
                for (const auto& child : c->children())
                    if (className(*child) == cls) return true;
    }
    return false;
}

// A child counts only if it is a popup wrapper that holds a popup; an empty wrapper or another
// object on the layer does not keep the scripted player waiting.
bool TestDriver::anyPopupShows() const {
    auto popups = PopupController::instance();
    if (!popups || !popups->parentSprite()) return false;
    for (const auto& child : popups->parentSprite()->children())
        if (auto* wrapper = dynamic_cast<PopUpObject*>(child.get()); wrapper && wrapper->popup()) return true;
    return false;
}

bool TestDriver::popupShows(const std::string& cls) const {
    auto popups = PopupController::instance();
    if (!popups || !popups->parentSprite()) return false;
    for (const auto& child : popups->parentSprite()->children())
        if (auto* wrapper = dynamic_cast<PopUpObject*>(child.get()); wrapper && wrapper->popup())
            if (className(*wrapper->popup()) == cls) return true;
    return false;
}

// Waits are met strictly in the order they were asked for. If the first is not met, a later one is
// not reported even if it already holds; once it is met, the following ones are checked within the
// same call. There is no time limit.
void TestDriver::checkWaits() {
    while (!waits_.empty()) {
        const auto& w = waits_.front();
        const bool found = w.kind == "screen"  ? screenShows(w.cls)
                           : w.kind == "popup" ? popupShows(w.cls)
                           : w.kind == "text"  ? stage_ && findText(*stage_, w.cls)
                                               : stage_ && find(*stage_, w.cls);
        if (!found) return;
        report("found " + w.kind + " " + w.cls);
        // Removed last, because `w` refers to this entry and the report still uses it.
        waits_.pop_front();
    }
}

// Popups are told apart by address against the set kept from the previous check, so one that stays
// open is reported once.
void TestDriver::reportNewPopups() {
    auto popups = PopupController::instance();
    if (!popups || !popups->parentSprite()) return;
    std::set<const void*> now;
    for (const auto& child : popups->parentSprite()->children()) {
        auto* wrapper = dynamic_cast<PopUpObject*>(child.get());
        if (!wrapper || !wrapper->popup()) continue;
        const void* key = wrapper->popup().get();
        now.insert(key);
        if (!seenPopups_.count(key)) report("popup " + className(*wrapper->popup()));
    }
    // The set is replaced and not added to. A closed popup is forgotten, so one that opens later
    // is reported even if it gets the same address.
    seenPopups_ = std::move(now);
}
