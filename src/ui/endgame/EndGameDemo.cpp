/*
 * Plays made-up match ends one after the other, so the post-match sequence can be watched without
 * a match. start() builds the layers and queues the assets; the load callback then fills the
 * catalogue and shows the first step. show() writes the user data a finished match would leave
 * behind, hands the result to App.endGame and starts a half-second poll that moves on to the other
 * step. Each show() raises generation_, so a poll started for an earlier step ends by itself.
 */
#include "ui/endgame/EndGameDemo.h"

#include <algorithm>

#include "App.h"
#include "billiard/multi/MatchEndData.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "ui/UIManagers.h"
#include "ui/component/UIImages.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/screen/ScreenController.h"

namespace {
// The name is picked from the language direction at the time of the call, so the language must be
// set before. Entries are appended without a look at those present: the same id added twice stands
// in the list twice.
void addCue(std::uint32_t id, const char* en, const char* fa, std::uint32_t force, std::uint32_t aim, std::uint32_t spin,
            std::uint32_t time, std::uint32_t charge, std::int32_t shards, std::int32_t level) {
    CueDataModel c;
    c.id = id;
    c.name = App::_I_().languages->isRtlOrientation() ? fa : en;
    c.force = force, c.aim = aim, c.spin = spin, c.time = time;
    c.charge = charge;
    c.shardsNeeded = shards;
    c.levelRequired = level;
    App::_I_().config->standCues.push_back(std::make_shared<const CueDataModel>(c));
}

// The first number of each shard row (7, 12, 15) matches a cue id that the load callback registers
// through addCue. A loss carries neither box nor level-up, so its sequence goes from the result
// straight to leaving.
MatchEndData resultOf(bool win) {
    MatchEndData d;
    d.isWin = win;
    d.xpDelta = win ? 40 : 10;
    d.cupsDelta = win ? 18 : -12;
    if (win) {
        BoxDataModel box;
        box.shards = std::vector<ShardDataModel>{{7, 2, 7}, {12, 1, 4}, {15, 3, 9}};
        box.goldDelta = 3;
        d.boxRewards = box;
        d.leveledUp = true;
    }
    return d;
}
} // namespace

const std::vector<std::string>& EndGameDemo::stepNames() {
    static const std::vector<std::string> names = {"win", "loss"};
    return names;
}

// Until the assets have loaded this is "win", whatever first step was asked for, because step_
// changes only in show().
const std::string& EndGameDemo::currentStep() const { return stepNames()[step_]; }

std::shared_ptr<EndGameDemo> EndGameDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                                const std::string& firstStep) {
    auto demo = std::make_shared<EndGameDemo>();
    demo->stage_ = stage;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    app.languages->language(language);
    UIManagers::install(app);
    const auto layers = UIManagers::addLayers(app, *stage);
    demo->screens_ = layers.screens;
    demo->popups_ = layers.popups;
    demo->overlay_ = layers.overlay;
    const auto& names = stepNames();
    const auto it = std::find(names.begin(), names.end(), firstStep);
    // "win" gives 0 and "loss" gives 1; a name that is not found, the empty one included, falls
    // back to 0.
    const std::size_t first = it == names.end() ? 0 : static_cast<std::size_t>(it - names.begin());
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/cues", "assets/pprofile",
                                                 "assets/boxes", "assets/currency", "assets/tournaments", "assets/table",
                                                 "assets/honors", language == 2 ? "assets-farsi" : "assets-en"});
    // The loader gets only a weak reference, so the caller has to keep the returned pointer or
    // nothing appears when loading ends.
    std::weak_ptr<EndGameDemo> w = demo;
    app.assets->loadQueue([w, first](double ratio) {
        auto d = w.lock();
        // Progress below 1 is passed over. ready_ lets the rest run once, since a second run would
        // add another table and repeat the catalogue entries.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        // The table the match was played on, behind the result.
        d->table_ = UIImages::image("table_green");
        // The smaller ratio keeps the whole table in view: a 1200x800 stage and a 1000x500 picture
        // give 1.2 and 1.6, so 1.2 is used.
        const float scale = std::min(d->stage_->stageWidth() / d->table_->width(),
                                     d->stage_->stageHeight() / d->table_->height());
        d->table_->setScale(scale);
        d->table_->alignPivotToCenter();
        d->table_->setPosition(d->stage_->stageWidth() / 2, d->stage_->stageHeight() / 2);
        d->screens_->addChild(d->table_);
        addCue(7, "Falcon", "شاهین", 5, 10, 3, 8, 8, 20, 3);
        addCue(12, "Viper", "افعی", 7, 6, 8, 5, 10, 30, 5);
        addCue(15, "Comet", "دنباله‌دار", 9, 8, 7, 9, 12, 40, 8);
        HonorDataModel h;
        h.textureID = 2;
        h.title = App::_I_().languages->isRtlOrientation() ? "برنده" : "Winner";
        h.description = App::_I_().languages->isRtlOrientation() ? "یک بازی را ببرید." : "Win a match.";
        App::_I_().config->honors.push_back(std::make_shared<const HonorDataModel>(h));
        d->show(first);
    });
    return demo;
}

void EndGameDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}

void EndGameDemo::show(std::size_t step) {
    step_ = step;
    // The poll started below remembers this number and gives up once a later show() has raised it.
    const auto generation = ++generation_;
    auto& user = *App::_I_().user->userData();
    const bool win = stepNames()[step] == "win";
    // The match used the cue up; a win also raised the level.
    user.cueCrr = 7;
    // The entry must exist and be exactly 0: the banner check passes over a cue that has no entry.
    user.cues[7] = 0;
    // The level-up view reads this level when the awards open, not from the match data.
    user.level = win ? 6 : 5;
    MatchEndData d = resultOf(win);
    if (win) d.newHonorsIDs = {2};
    App::_I_().endGame->makeAndShowView(d);
    watchForTheEnd(generation);
}

void EndGameDemo::watchForTheEnd(std::uint64_t generation) {
    // Once the sequence has left and its banner has gone, the other result.
    std::weak_ptr<EndGameDemo> w = weak_from_this();
    platform::FrameClock::main().delayCall(
        [w, generation] {
            // Each call waits once and arms the next one itself, for as long as its generation is
            // current.
            auto d = w.lock();
            if (!d || d->generation_ != generation) return;
            auto& endGame = *App::_I_().endGame;
            // The stage turns to Left while the banner may still be up, so both are checked; a
            // sequence without a banner passes on the stage alone. The step then wraps around: 0
            // to 1, 1 to 0.
            if (endGame.stage() == EndGameManager::Stage::Left && (!endGame.cueBanner() || !endGame.cueBanner()->parent()))
                d->show((d->step_ + 1) % stepNames().size());
            else d->watchForTheEnd(generation);
        },
        0.5, w);
}
