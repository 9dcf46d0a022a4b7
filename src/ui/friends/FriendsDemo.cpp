/*
 * Brings up the friends screens with made-up players and no real server, so that each named step
 * shows one state. start() sets the language, puts in a transport with canned answers, installs
 * the interface and queues the assets. Once they are loaded, show() fills the friends lists and
 * chat histories and opens what the step asks for. The search steps go through the screen's own
 * field and search(), and so reach the canned transport.
 */
#include "ui/friends/FriendsDemo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/model/FriendSlotDataModel.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "ui/DemoAnswers.h"
#include "ui/UIManagers.h"
#include "ui/chat/ChatPopup.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

namespace {

bool farsi() { return App::_I_().languages->isRtlOrientation(); }
// Follows the current language at the moment of the call, so the language must be set before any
// demo text is built.
std::string pick(const char* en, const char* fa) { return farsi() ? fa : en; }

// Builds a player in the short-keyed form that the lists, the search and the profile answers
// share; the values not passed in are the same for every player.
nlohmann::json user(int id, const char* en, const char* fa, int avatar, int cups, bool online = false) {
    return {{"id", id}, {"u", pick(en, fa)}, {"a", avatar}, {"cp", cups}, {"l", 7}, {"o", online},
            {"gp", 12}, {"w", 7}};
}

// The back end of the demo: answers the search and the profile a frame later.
class DemoTransport : public IHttpTransport {
public:
    explicit DemoTransport(bool failSearch) : failSearch_(failSearch) {}
    void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) override {
        nlohmann::json d = nlohmann::json::object();
        std::string body;
        if (url.find("/searchUser") != std::string::npos) {
            // The answer is the same for any search text. Id 100 is the demo's own player, 201 and
            // 202 also appear in the lists that show() fills, and 301 and 302 are strangers, so
            // one search gives rows with different relations.
            d["usrs"] = nlohmann::json::array({user(100, "Ann", "آنا", 1, 420), user(301, "Player7", "Player7", 9, 150),
                                               user(202, "Dara", "دارا", 4, 980, true),
                                               user(201, "Nima", "نیما", 3, 35),
                                               user(302, "PlayerOne", "PlayerOne", 12, 610)});
        } else if (url.find("/getUserPublicProfile") != std::string::npos) {
            // Whichever player is asked for, the profile that comes back is that of 202.
            d = user(202, "Dara", "دارا", 4, 980, true);
        }
        // Only the search fails; a profile request is still answered normally in the failing step.
        if (failSearch_ && url.find("/searchUser") != std::string::npos)
            body = R"({"v":3.211,"err":[{"id":99}]})";
        else
            body = nlohmann::json{{"v", 3.211}, {"d", d}}.dump();
        (void)fields;
        answerNextFrame(std::move(done), 200, std::move(body));
    }
    void get(const std::string&, Callback done) override { answerNextFrame(std::move(done), 404); }

private:
    bool failSearch_;
};

} // namespace

const std::vector<std::string>& FriendsDemo::stepNames() {
    static const std::vector<std::string> names = {"club", "search", "search-short", "search-failed",
                                                   "chat", "challenge", "waiting"};
    return names;
}

std::shared_ptr<FriendsDemo> FriendsDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                                const std::string& step) {
    auto demo = std::make_shared<FriendsDemo>();
    demo->stage_ = stage;
    const auto& names = stepNames();
    // An unknown step name falls back to the first one, so "xyz" shows "club".
    demo->step_ = std::find(names.begin(), names.end(), step) == names.end() ? names.front() : step;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    // Set before the user data below is built, because pick() reads the direction from it.
    app.languages->language(language);
    // The transport never opens a connection: it looks only at the end of the path, so the host in
    // the address plays no part. Whether searches fail is fixed here, which is why the step is
    // settled first.
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", std::make_shared<DemoTransport>(
                                                                                demo->step_ == "search-failed"));
    app.api->setToken(std::string("demo"));
    UIManagers::install(app);
    UIManagers::addLayers(app, *stage);
    app.user->updateFromVO(nlohmann::json{{"id", 100}, {"u", pick("Ann", "آنا")}, {"a", 1}, {"cp", 420},
                                          {"g", 1250}, {"e", 24}, {"l", 9}});
    if (app.config) {
        app.config->pricePlayWithFriend = 2;
        auto pack = std::make_shared<FriendSlotDataModel>();
        pack->id = 2;
        pack->capacity = 20;
        app.config->friendSlots = {pack};
    }
    // The loader gets a weak pointer, so the caller must keep the returned demo; if it is dropped
    // before loading ends, show() never runs.
    std::weak_ptr<FriendsDemo> w = demo;
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/avatars",
                                                 "assets/pprofile", "assets/currency", "assets/shop", "assets/honors", "assets/cues",
                                                 language == 2 ? "assets-farsi" : "assets-en"});
    app.assets->loadQueue([w](double ratio) {
        auto d = w.lock();
        // Progress below 1 is ignored, and ready_ stops a repeated report of 1 from filling the
        // lists and opening the screen twice.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        d->show();
    });
    return demo;
}

void FriendsDemo::show() {
    auto manager = FriendsManager::instance();
    if (!manager) return;
    // Filled before any screen or popup opens, because the chat and card steps below refer to
    // friend 202 from this data.
    manager->friendsList->updateFromDataObject(nlohmann::json{
        {"ft", 1},
        {"p", nlohmann::json::array({user(201, "Nima", "نیما", 3, 35), user(203, "Sara", "سارا", 6, 1210)})},
        {"f", nlohmann::json::array({user(202, "Dara", "دارا", 4, 980, true), user(204, "Leila", "لیلا", 8, 77),
                                     user(205, "Omid", "امید", 11, 2040, true)})},
        {"s", nlohmann::json::array({user(206, "Kian", "کیان", 15, 300)})},
        {"frsp", 2}});
    const std::string mine = App::_I_().user->userData()->username.value_or("");
    const std::string dara = pick("Dara", "دارا");
    // Each pair holds a text and whether the demo's own player wrote it; that flag also picks the
    // sender's name for the row.
    for (const auto& [text, isMine] : std::vector<std::pair<std::string, bool>>{
             {pick("Hi! Up for a game tonight?", "سلام! امشب بازی می‌کنی؟"), false},
             {pick("Sure, after 9", "حتماً، بعد از ساعت 9"), true},
             {pick("Great, I'll send you a challenge", "عالیه، برات چالش می‌فرستم"), false},
             {"gg 8-ball", true}})
        manager->addHistoryWithUser(202, ConversationRowDataModel{isMine ? mine : dara, text, isMine}, true);
    // Passes no message for 205, in contrast to the filled conversation with 202.
    manager->addHistoryWithUser(205, std::nullopt, false);
    auto screens = ScreenController::instance();
    auto popups = PopupController::instance();
    if (step_ == "chat") {
        popups->showPopupInstance(std::make_shared<ChatPopup>(202));
        return;
    }
    if (step_ == "challenge" || step_ == "waiting") {
        screens->open<PlayWithFriendScreen>();
        auto overlay = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay);
        const auto& s = App::_I_().languages->STRINGS();
        auto dara = manager->friendsList->findCurrent(202);
        // The challenge card gets both actions, empty ones, so that its buttons can be pressed
        // without effect. The waiting card has no accept action, and its ok button is switched off
        // below.
        auto card = step_ == "challenge"
                        ? IngameNotification::create(s.challengeRequest, dara, [](std::int64_t) {}, [](std::int64_t) {})
                        : IngameNotification::create(s.waitingForOpponentResponce, dara, nullptr, [](std::int64_t) {});
        if (step_ == "waiting") card->okBtnEnabled(false);
        if (overlay && overlay->notifications) overlay->notifications->showNotification(card);
        return;
    }
    screens->open<PlayWithFriendScreen>();
    auto screen = club();
    // The plain club step ends here, as does any step when the screen that opened is not the club.
    if (!screen || step_ == "club") return;
    // The short step types two letters, the other two search steps four. "search" and
    // "search-failed" type the same text and differ only in what the transport answers.
    screen->searchField()->text(step_ == "search-short" ? "Pl" : "Play");
    screen->search();
}

std::shared_ptr<PlayWithFriendScreen> FriendsDemo::club() const {
    auto screens = ScreenController::instance();
    // Null when there is no controller or when another kind of screen is the current one.
    return screens ? std::dynamic_pointer_cast<PlayWithFriendScreen>(screens->getCurrentScreen()) : nullptr;
}

// Turns true once the assets are loaded, just before show() runs. It does not wait for a search
// answer, which comes a frame later.
bool FriendsDemo::settled() const { return ready_; }

void FriendsDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}
