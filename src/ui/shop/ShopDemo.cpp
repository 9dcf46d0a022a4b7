/*
 * Runs one shop view over a made-up player and a back end held in memory. start picks the step,
 * gives the app an API that talks to the Backend, seeds the player and queues the pictures; the
 * step's function runs once loading is complete. Steps live in one registry shared by the process,
 * while the answers and the posted forms belong to a single demo. A step sets its answers with
 * answer or answerErrors before it triggers the request that needs them.
 */
#include "ui/shop/ShopDemo.h"
#include "ui/shop/avatar/AvatarShopDemo.h"

#include <algorithm>

#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "ui/DemoAnswers.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/cue/CueShopDemo.h"
#include "ui/shop/gold/GoldShopDemo.h"
#include "ui/shop/chat/ChatShopDemo.h"

namespace {
// The list is a local static, so it is created on first use and a step can be added at whatever
// point of start-up.
std::vector<ShopDemo::Step>& registry() {
    static std::vector<ShopDemo::Step> steps;
    return steps;
}

// Keeps the part after "/api" with its leading slash: a URL ending in "/api/buyEnergy" gives
// "/buyEnergy", the form that answer and answerErrors take. A URL without "/api/" is returned
// whole.
std::string pathOf(const std::string& url) {
    const auto api = url.find("/api/");
    return api == std::string::npos ? url : url.substr(api + 4);
}
} // namespace

// Stands in for the network: it records each posted form, then looks its path up in bodies and
// hands the reply to answerNextFrame.
struct ShopDemo::Backend : IHttpTransport {
    std::map<std::string, std::string> bodies;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> posted;

    void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) override {
        const std::string path = pathOf(url);
        // The map holds one value per field name and sorts by name, so posted() does not show the
        // order in which the fields were sent.
        std::map<std::string, std::string> form(fields.begin(), fields.end());
        posted.emplace_back(path, std::move(form));
        auto it = bodies.find(path);
        const std::string body =
            it != bodies.end() ? it->second : nlohmann::json{{"v", 3.211}, {"d", nlohmann::json::object()}}.dump();
        answerNextFrame(std::move(done), 200, body);
    }
    // Nothing can be fetched in the demo; a get is answered with status 404.
    void get(const std::string&, Callback done) override { answerNextFrame(std::move(done), 404); }
};

// A replaced step keeps its place in the list, so replacing the first one does not change which
// step start falls back to.
void ShopDemo::addStep(std::string name, std::function<void(ShopDemo&)> show) {
    auto& steps = registry();
    auto it = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.name == name; });
    if (it != steps.end()) it->show = std::move(show);
    else steps.push_back(Step{std::move(name), std::move(show)});
}

void ShopDemo::registerSteps() {
    // The folders register once only, so a step replaced later through addStep is not put back by
    // the next call of steps().
    static bool done = false;
    if (done) return;
    done = true;
    // One line per shop folder.
    registerShopFrameDemoSteps();
    registerCueShopDemoSteps();
    registerAvatarShopDemoSteps();
    registerGoldShopDemoSteps();
    registerChatShopDemoSteps();
}

const std::vector<ShopDemo::Step>& ShopDemo::steps() {
    registerSteps();
    return registry();
}

std::vector<std::string> ShopDemo::stepNames() {
    std::vector<std::string> names;
    for (const auto& s : steps()) names.push_back(s.name);
    return names;
}

// The reply is stored as text under its path; a later answer or answerErrors for the same path
// replaces it.
void ShopDemo::answer(const std::string& path, nlohmann::json data) {
    backend_->bodies[path] = nlohmann::json{{"v", 3.211}, {"d", std::move(data)}}.dump();
}

void ShopDemo::answerErrors(const std::string& path, std::vector<int> codes) {
    nlohmann::json err = nlohmann::json::array();
    // Code 15 becomes "err": [{"id": 15}], and several codes keep their order.
    for (int c : codes) err.push_back({{"id", c}});
    backend_->bodies[path] = nlohmann::json{{"v", 3.211}, {"err", err}}.dump();
}

const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& ShopDemo::posted() const {
    return backend_->posted;
}

std::shared_ptr<ShopDemo> ShopDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                          const std::string& step) {
    auto demo = std::make_shared<ShopDemo>();
    demo->stage_ = stage;
    demo->backend_ = std::make_shared<Backend>();
    const auto& all = steps();
    auto found = std::find_if(all.begin(), all.end(), [&](const Step& s) { return s.name == step; });
    // An unknown name falls back to the first step; with no steps at all step_ stays empty and
    // nothing is shown after loading.
    if (found == all.end() && !all.empty()) found = all.begin();
    demo->step_ = found == all.end() ? std::string() : found->name;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    app.languages->language(language);
    // Requests go to the demo's own transport, so the base URL is only text from which pathOf cuts
    // the path.
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", demo->backend_);
    // The shop screens compare the token at sending with the one at the answer, and the demo keeps
    // this one for both.
    app.api->setToken(std::string("demo"));
    UIManagers::install(app);
    UIManagers::addLayers(app, *stage);
    app.user->updateFromVO(nlohmann::json{{"id", 100},
                                          {"u", language == 2 ? "آنا" : "Ann"},
                                          {"a", 1},
                                          {"cp", 420},
                                          {"g", 1250},
                                          {"e", 24},
                                          {"l", 9}});
    // The loading callback holds the demo weakly: if the caller drops it before the pictures are
    // in, the step is not shown.
    std::weak_ptr<ShopDemo> w = demo;
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/avatars",
                                                 "assets/pprofile", "assets/currency", "assets/shop", "assets/cues", "assets/emojis",
                                                 language == 2 ? "assets-farsi" : "assets-en"});
    app.assets->loadQueue([w](double ratio) {
        auto d = w.lock();
        // Progress below 1 is ignored, and ready_ keeps a repeated report of 1 from showing the
        // step twice.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        const auto& all = steps();
        // The step is looked up again by name, so a replacement added while the pictures loaded is
        // the one that runs.
        auto it = std::find_if(all.begin(), all.end(), [&](const Step& s) { return s.name == d->step_; });
        if (it != all.end() && it->show) it->show(*d);
    });
    return demo;
}

void ShopDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}
