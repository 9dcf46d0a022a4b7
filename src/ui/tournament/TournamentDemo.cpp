/*
 * Plays the league and bracket screens against a scripted back end, one named step at a time.
 * `start` prepares the app, installs the script as the chart screen's back end and opens the first
 * step once the assets have loaded. `show` gives the script the step's name before it opens a
 * screen, because each answer is built for the step current at the time of the request. The demo
 * owns the script while the screen's source holds it weakly, and the destructor closes the screens
 * before it clears that source.
 */
#include "ui/tournament/TournamentDemo.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "data/remote/ITournamentBackend.h"
#include "data/user/UserDataContext.h"
#include "engine/Clock.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "ui/TournamentTimers.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentLeaguesScreen.h"

namespace {
using json = nlohmann::json;

// Kept below 100, where the ids handed out by `seatOf` begin, so the player's id cannot clash with
// an opponent's.
constexpr std::int32_t ME = 12;
// In the first round this slot's stagger is 0.5 x 16 - 8 = 0, so the scripted start time applies
// unshifted.
constexpr int MY_SLOT = 16;
constexpr int LEAGUE = 2;

// The script: every request is answered on the next frame with the step's answer.
class ScriptedTournament : public ITournamentBackend {
public:
    std::string step;
    int language = 1;
    void getTournamentCrrData(int, OnData ok, OnFail) override { later(std::move(ok)); }
    void getTournamentAllData(int, OnData ok, OnFail) override { later(std::move(ok)); }

private:
    void later(OnData ok) {
        // Step and language are copied at the time of the request, so a later change of step
        // cannot alter an answer on its way. The delayed call does not hold the script itself.
        const std::string s = step;
        const int lang = language;
        platform::FrameClock::main().delayCall(
            [ok, s, lang] { ok(TournamentDemo::answerFor(s, Clock::deviceMilliseconds() / 1000, lang)); }, 0);
    }
};

std::int32_t seatOf(int m, int side) {
    if (m == MY_SLOT && side == 0) return ME;
    // One empty seat: its match is a forfeit.
    if (m == MY_SLOT + 1 && side == 1) return 0;
    // Two ids per slot: slot 3 gets 106 and 107, and the 128 slots of the first round reach up to
    // 355.
    return 100 + 2 * m + side;
}

json participants(int language) {
    static const char* en[] = {"Sam", "Lea", "Omid", "Nora", "Reza", "Mia", "Kian", "Zoe", "Arya", "Ben", "Sara", "Dara"};
    static const char* fa[] = {"سام", "لیلا", "امید", "نرگس", "رضا", "مینا", "کیان", "زهره", "آریا", "بهمن", "سارا", "دارا"};
    json u = json::array();
    u.push_back({{"id", ME}, {"u", language == 2 ? "آنا" : "Ann"}, {"cp", 1250}, {"a", 4}, {"i", 1}});
    // Covers ids 100 to 355, so every opponent from `seatOf` has a record. The number after the
    // name keeps the twelve repeated names apart: index 12 becomes the first name followed by 12.
    for (int i = 0; i < 256; ++i) {
        const int id = 100 + i;
        const std::string name = std::string(language == 2 ? fa[i % 12] : en[i % 12]) + std::to_string(i);
        u.push_back({{"id", id}, {"u", name}, {"cp", 400 + (i * 37) % 900}, {"a", 1 + i % 25}, {"i", i + 2}});
    }
    return u;
}
} // namespace

// Rounds below `decidedRounds` have winners, the round at that index is seated but open, and later
// ones hold -1 in both seats. With 1, round 0 is decided, round 1 shows its 64 pairs and round 2
// onwards is unfilled.
json TournamentDemo::bracket(int decidedRounds) {
    json td = json::array();
    // The winners of the round before, in slot order; slot m takes entries 2m and 2m + 1. Only
    // decided rounds fill it, which is why seats are read from it no further than round
    // `decidedRounds`.
    std::vector<std::int32_t> winners;
    for (int r = 0; r < 8; ++r) {
        const int n = 1 << (7 - r);
        json round = json::array();
        std::vector<std::int32_t> next;
        for (int m = 0; m < n; ++m) {
            std::int32_t l = -1, rr = -1;
            if (r == 0) l = seatOf(m, 0), rr = seatOf(m, 1);
            else if (r <= decidedRounds) l = winners[static_cast<std::size_t>(2 * m)], rr = winners[static_cast<std::size_t>(2 * m + 1)];
            // A step of 256 per round exceeds the largest round's 128 slots, so match ids stay
            // unique: round 1, slot 3 is 5259.
            json rec = {{"id", 5000 + r * 256 + m}, {"lid", l}, {"rid", rr}, {"lo", false}, {"ro", false}, {"w", -1}};
            if (r < decidedRounds) {
                // The player always wins, and an empty seat always loses. Otherwise every third
                // slot goes to the higher id and the rest to the lower: in the first round slot 0
                // (100 against 101) gives 101, and slot 1 (102 against 103) gives 102.
                std::int32_t w = l == ME || rr == 0 ? l : rr == ME || l == 0 ? rr : (m % 3 == 0 ? std::max(l, rr) : std::min(l, rr));
                rec["w"] = w;
                // Now and then the loser was offline.
                if (m % 5 == 1) rec[w == l ? "ro" : "lo"] = true;
                next.push_back(w);
            }
            round.push_back(rec);
        }
        td.push_back(round);
        winners = next;
    }
    return td;
}

json TournamentDemo::answerFor(const std::string& step, double now, int language) {
    // Whole seconds, with the start times below set relative to them, so a step looks the same
    // whenever it is played.
    const double t = std::floor(now);
    json a = {{"t", t}, {"u", participants(language)}, {"wot", 60}, {"bd", 300}, {"br", 4}, {"mtm", 600}};
    if (step == "before") {
        // 1200 s before round 1 is more than the 300 s limit, so the model reports PRE_TOURNAMENT.
        a["cr"] = 1, a["nrt"] = t + 1200, a["ml"] = 128, a["td"] = bracket(0);
    } else if (step == "round" || step == "stay") {
        // The start is 100 s past and the 60 s wait has run out too, so the matches left make the
        // state ROUND_IN_PROGRESS.
        a["cr"] = 2, a["nrt"] = t - 100, a["ml"] = 41, a["td"] = bracket(1);
        // Some of round 2 is decided already.
        auto& r1 = a["td"][1];
        // Gives the odd slots to their left player but leaves the player's own match open.
        for (std::size_t m = 0; m < r1.size(); ++m)
            if (m % 2 == 1 && r1[m]["lid"] != ME && r1[m]["rid"] != ME) r1[m]["w"] = r1[m]["lid"];
    } else if (step == "break") {
        // `cr` equals `br`, so this is the break round. The player sits in slot 2 with a stagger
        // of -7, which puts the start about 247 s away, well above the 30 s limit for BREAKTIME.
        a["cr"] = 4, a["nrt"] = t + 240, a["ml"] = 16, a["td"] = bracket(3);
    } else {
        // The final is over: no current round.
        a["td"] = bracket(8);
    }
    return a;
}

const std::vector<std::string>& TournamentDemo::stepNames() {
    static const std::vector<std::string> names = {"leagues", "before", "round", "break", "final", "stay"};
    return names;
}

const std::string& TournamentDemo::currentStep() const { return stepNames()[step_]; }

std::shared_ptr<TournamentDemo> TournamentDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                                      const std::string& firstStep) {
    auto demo = std::make_shared<TournamentDemo>();
    demo->stage_ = stage;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    app.languages->language(language);
    UIManagers::install(app);
    UIManagers::addLayers(app, *stage);
    auto script = std::make_shared<ScriptedTournament>();
    script->language = language;
    demo->backend_ = script;
    // The source is a lasting function, so it holds the script weakly and yields null once the
    // demo has gone.
    std::weak_ptr<ITournamentBackend> weakScript = script;
    TournamentChartScreen::backendSource() = [weakScript] { return weakScript.lock(); };
    auto& u = app.user->userData();
    // The same id, name, cups and avatar as the player's record in `participants`, so the profile
    // and the bracket agree.
    u->id = ME;
    u->username = language == 2 ? "آنا" : "Ann";
    u->cups = 1250;
    u->avatarID = 4;
    app.config->tournamentInfo = language == 2
                                     ? std::string("هر روز سه لیگ برگزار می‌شود. برنده‌ی هر دور به دور بعد می‌رود.")
                                     : std::string("Three leagues play every day. The winner of each match goes on to the next round.");
    const auto& names = stepNames();
    const auto it = std::find(names.begin(), names.end(), firstStep);
    // An unknown step name starts at the first step.
    const std::size_t first = it == names.end() ? 0 : static_cast<std::size_t>(it - names.begin());
    app.assets->enqueue(std::vector<std::string>{
        "assets-preload", "assets/ui", "assets/shop", "assets/tournaments", "assets/avatars", language == 2 ? "assets-farsi" : "assets-en",
        language == 2 ? "assets-tournaments/brand-1/assets-farsi" : "assets-tournaments/brand-1/assets-en",
        "assets-tournaments/brand-1/assets"});
    std::weak_ptr<TournamentDemo> w = demo;
    app.assets->loadQueue([w, first](double ratio) {
        auto d = w.lock();
        // The load may outlive the demo, and `ready_` keeps a repeated report of full progress
        // from opening the step twice.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        d->show(first);
    });
    return demo;
}

void TournamentDemo::show(std::size_t step) {
    // A step past the end is held at the last one.
    step_ = std::min(step, stepNames().size() - 1);
    auto screens = ScreenController::instance();
    if (!screens) return;
    const std::string& name = stepNames()[step_];
    if (auto script = std::dynamic_pointer_cast<ScriptedTournament>(backend_)) script->step = name;
    screens->purge();
    if (name == "leagues") {
        if (auto& timers = App::_I_().tourTimer) {
            timers->offsetBetweenLeagues = 1800;
            timers->start(2 * 3600 + 754);
        }
        screens->open(ScreenKind::of<TournamentLeaguesScreen>("TournamentLeaguesScreen"), LEAGUE);
        return;
    }
    // The remaining steps share this screen and differ only in the script's answer.
    screens->open(ScreenKind::of<TournamentChartScreen>("TournamentChartScreen"), LEAGUE);
    if (name == "stay") {
        // The warning comes once the bracket is there.
        std::weak_ptr<TournamentDemo> w = weak_from_this();
        platform::FrameClock::main().delayCall(
            [w] {
                // The demo may have been dropped during the delay; then no back key is sent.
                if (!w.lock()) return;
                if (auto s = ScreenController::instance()) s->onBackKey();
            },
            1.0, w);
    }
}

TournamentDemo::~TournamentDemo() {
    // Without an app there are no screens to close, and the check avoids touching it during
    // shutdown.
    if (!App::hasInstance()) return;
    if (auto s = ScreenController::instance()) s->purge();
    TournamentChartScreen::backendSource() = nullptr;
}

void TournamentDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}
