// Every view the project can show, laid out with the packaged pictures in
// English and Farsi at 16:9 (1280 x 720) and 4:3 (960 x 720), walked by the
// layout check (tests/support/LayoutCheck): overlapping siblings, pictures and
// texts running out of their frames, and things off the screen fail the case
// that shows them, naming the view and both objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/LayoutCheck.h"
#include "support/MessengerDouble.h"

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "data/remote/ServerUtils.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"
#include "Dev.h"
#include "data/local/UserPreferences.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "engine/TokenMaster.h"
#include "engine/playerio/FakeService.h"
#include "platform/multiplayer/RoomMessage.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/Config.h"
#include "ui/PopupsDemo.h"
#include "ui/friends/FriendsDemo.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/shop/ShopDemo.h"
#include "ui/UIManagers.h"
#include "ui/component/TextInputComponent.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/account/EditPasswordPopup.h"
#include "ui/account/EditTextPopup.h"
#include "ui/news/NewsPopup.h"
#include "ui/popups/BanPopup.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/leaderboard/LeaderBoardScreen.h"
#include "ui/settings/SettingsPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/WaitingForOpponentPopup.h"
#include "ui/popups/UpdatePopup.h"
#include "ui/screen/ChooseLanguageScreen.h"
#include "ui/screen/DisconnectedScreen.h"
#include "ui/screen/FindOpponentScreen.h"
#include "ui/TournamentTimers.h"
#include "ui/screen/MainMenu.h"
#include "ui/signup/PersonalInfoForSignUp.h"
#include "ui/signup/SignUpScreen.h"
#include "ui/signup/SignupComponent.h"
#include "ui/endgame/EndGameDemo.h"
#include "ui/hud/MatchHudDemo.h"
#include "ui/hud/PoolHUD.h"
#include "data/model/ChatDataModel.h"
#include "ui/hud/aiming/DraggerIndicator.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/PublicPlayerProfilePopup.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/chat/ChatsShopScreen.h"
#include "ui/shop/cue/CueShopScreen.h"
#include "ui/tutorial/TutorialDemo.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/gold/GoldShopScreen.h"
#include "ui/tutorial/TutorialHud.h"
#include "ui/tournament/Scroller.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentDemo.h"
#include "ui/shop/ShopDemo.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int HEIGHT = 720;

struct Shape {
    const char* name;
    int language;  // 1 English, 2 Farsi
    int width;
};

// Faults the check finds on views that are being fixed: each entry is a
// finding that may stand (and is printed) until its fix lands. An entry that
// no longer matches anything fails its case, so the list only ever shrinks.
// `shape`, `view` and `finding` match as substrings of the shape's name
// ("" every shape, "farsi_" both Farsi shapes, "_4x3" both 4:3 ones), of
// the view's name and of the finding's text.
struct KnownFault {
    const char* group;
    const char* shape;
    const char* view;
    const char* finding;
    const char* fault;
};
const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults = {};
    return faults;
}

class LayoutCheck : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        Log::setSink([](const std::string&) {});
        platform::RuntimeOptions o;
        o.width = GetParam().width;
        o.height = HEIGHT;
        o.paced = false;
        o.headless = true;
        runtime = std::make_unique<platform::Runtime>(o);
        ASSERT_TRUE(runtime->ok()) << runtime->error();
        stage = platform::Stage::create(static_cast<float>(GetParam().width), HEIGHT, 0x10151c);
        stage->attach(*runtime);
    }
    void TearDown() override {
        fresh();
        stage->detach();
        stage.reset();
        runtime.reset();
        platform::AppFolders::reset();
        Log::setSink(nullptr);
    }
    int language() const { return GetParam().language; }
    // Lets go of the last view and of the application under it.
    void fresh() {
        popupsDemo.reset();
        friendsDemo.reset();
        matchDemo.reset();
        tutorialDemo.reset();
        endGameDemo.reset();
        tournamentDemo.reset();
        shopDemo.reset();
        avatarShopDemo.reset();
        if (auto s = ScreenController::instance()) s->purge();
        if (auto p = PopupController::instance()) p->purge();
        if (stage) stage->removeChildren(true);
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->step(FRAME);
    }
    bool framesUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            runtime->step(FRAME);
        }
        return done();
    }
    void tap(platform::DisplayObject& o) {
        const auto b = o.getBounds(stage.get());
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    }
    void tapAt(float x, float y) {
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    }

    // The application with the interface's managers, layers and packaged pictures.
    void installInterface() {
        const bool farsi = language() == LanguageManager::FARSI;
        App::onStageResized(GetParam().width, HEIGHT);
        App& app = App::_I_();
        app.languages->language(language());
        UIManagers::install(app);
        UIManagers::addLayers(app, *stage);
        app.assets->enqueue(std::vector<std::string>{
            "assets-preload", "assets/ui", "assets/hud", "assets/pprofile", "assets/shop", "assets/tournaments",
            "assets/avatars", "assets/currency", "assets/signup", farsi ? "assets-farsi" : "assets-en",
            farsi ? "assets-tournaments/brand-1/assets-farsi" : "assets-tournaments/brand-1/assets-en"});
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        ASSERT_TRUE(framesUntil([&] { return loaded; }, 900));
    }

    // Checks what the stage shows now as the view `view`.
    void look(const std::string& view) {
        ++views;
        // Unnamed pictures are named by their texture's name in the packaged atlases.
        std::unordered_map<const platform::Texture*, std::string> names;
        if (App::hasInstance() && App::_I_().assets)
            for (const auto& n : App::_I_().assets->getTextureNames())
                if (auto t = App::_I_().assets->getTexture(n)) names.emplace(t.get(), n);
        auto picture = [&names](const platform::DisplayObject& o) -> std::string {
            const auto* image = dynamic_cast<const platform::Image*>(&o);
            if (!image || !image->texture()) return {};
            const auto it = names.find(image->texture().get());
            return it == names.end() ? std::string() : it->second;
        };
        for (auto& f : layoutcheck::check(*stage, picture)) seen.push_back({view, f.kind + ": " + f.message});
    }
    // Prints every finding of the case and fails on those not known.
    void verdict(const char* group) {
        const std::string shape = GetParam().name;
        std::vector<const KnownFault*> known;
        for (const auto& k : knownFaults())
            if (group == std::string(k.group) && shape.find(k.shape) != std::string::npos) known.push_back(&k);
        std::vector<bool> used(known.size());
        int unknown = 0;
        std::printf("layout check %s %s: %d views\n", group, shape.c_str(), views);
        for (const auto& [view, finding] : seen) {
            const KnownFault* match = nullptr;
            for (std::size_t i = 0; i < known.size() && !match; ++i)
                if (view.find(known[i]->view) != std::string::npos && finding.find(known[i]->finding) != std::string::npos) {
                    match = known[i];
                    used[i] = true;
                }
            if (match) std::printf("  known %s | %s [%s]\n", view.c_str(), finding.c_str(), match->fault);
            if (!match) {
                ++unknown;
                ADD_FAILURE() << shape << " " << view << ": " << finding;
            }
        }
        std::printf("layout check %s %s: %d collisions, %d of them known faults\n", group, shape.c_str(),
                    static_cast<int>(seen.size()), static_cast<int>(seen.size()) - unknown);
        // Every finding, for people to read, in the build's test artefacts.
        std::filesystem::create_directories(std::filesystem::path(TEST_OUTPUT_DIR) / "layout-check");
        std::ofstream out(std::filesystem::path(TEST_OUTPUT_DIR) / "layout-check" / (std::string(group) + "-" + shape + ".txt"));
        out << views << " views, " << seen.size() << " collisions\n";
        for (const auto& [view, finding] : seen) out << view << " | " << finding << "\n";
        for (std::size_t i = 0; i < known.size(); ++i)
            EXPECT_TRUE(used[i]) << "the known fault \"" << known[i]->fault << "\" (" << known[i]->view << ": " << known[i]->finding
                                 << ") is no longer found: take it off the list";
        EXPECT_GT(views, 0);
    }

    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<PopupsDemo> popupsDemo;
    std::shared_ptr<TournamentDemo> tournamentDemo;
    std::shared_ptr<FriendsDemo> friendsDemo;
    std::shared_ptr<ShopDemo> shopDemo;
    // The avatar and friend-limit shops' steps of the shop demo.
    std::shared_ptr<ShopDemo> avatarShopDemo;
    template <class Screen>
    std::shared_ptr<Screen> showShopStep(const std::string& step) {
        fresh();
        avatarShopDemo = ShopDemo::start(stage, language(), step);
        EXPECT_EQ(avatarShopDemo->step(), step);
        EXPECT_TRUE(framesUntil([&] { return avatarShopDemo->ready(); }, 900)) << step;
        frames(60);
        auto screens = ScreenController::instance();
        return screens ? std::dynamic_pointer_cast<Screen>(screens->getCurrentScreen()) : nullptr;
    }
    // The quick chat of an online match: the same match's HUD built anew
    // with a messenger that only records, in the demo HUD's place, with the
    // player's phrases listed and the chat open.
    void lookAtQuickChat(PoolHUD& demoHud) {
        auto screen = matchDemo->screen();
        ASSERT_TRUE(screen && screen->game());
        PoolGame& game = *screen->game();
        App& app = App::_I_();
        const bool farsi = language() == 2;
        const std::vector<std::string> phrases =
            farsi ? std::vector<std::string>{"موفق باشی!", "ضربه‌ی خوبی بود!", "خوب بازی کردی", "ممنون!", "اوه!", "لطفاً عجله کن"}
                  : std::vector<std::string>{"Good luck!", "Nice shot!", "Well played", "Thanks!", "Oops!", "Hurry up, please"};
        std::vector<std::int32_t> ids;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            auto c = std::make_shared<ChatDataModel>();
            c->id = static_cast<std::uint32_t>(101 + i);
            c->text = phrases[i];
            app.config->chats[c->id] = c;
            ids.push_back(static_cast<std::int32_t>(c->id));
        }
        ASSERT_TRUE(app.user && app.user->userData());
        const auto chatsBefore = app.user->userData()->chats;
        app.user->userData()->chats = ids;
        auto messenger = std::make_shared<MessengerDouble>();
        game.msgr = messenger;
        auto chatHud = PoolHUD::create();
        chatHud->initialize(game, 1, 1);
        const float w = static_cast<float>(GetParam().width), h = HEIGHT;
        chatHud->updateSize(w, h, h / 720);
        // What the screen lets pass over its HUD passes over this one too.
        for (const auto& child : std::vector<platform::DisplayObjectPtr>(screen->children()))
            if (screen->overlapDeclared(child.get(), &demoHud)) screen->declareOverlap(child, chatHud);
        screen->addChildAt(chatHud, screen->getChildIndex(&demoHud) + 1);
        demoHud.setVisible(false);
        ASSERT_TRUE(chatHud->chatBtn);
        tap(*chatHud->chatBtn);
        frames(20);
        EXPECT_TRUE(chatHud->chatList) << "the quick chat opens";
        look("match quick chat");
        tap(*chatHud->chatBtn);
        chatHud->removeDropDowns();
        frames(5);
        chatHud->removeFromParent();
        chatHud->dispose();
        demoHud.setVisible(true);
        game.msgr.reset();
        app.user->userData()->chats = chatsBefore;
    }

    std::shared_ptr<MatchHudDemo> matchDemo;
    std::shared_ptr<TutorialDemo> tutorialDemo;
    std::shared_ptr<EndGameDemo> endGameDemo;
    std::vector<std::pair<std::string, std::string>> seen;
    int views = 0;
};

// An object drawn over by design (LayoutRole::Over) deep in one view may
// cover what an earlier sibling of that view draws (an arrow in the HUD over
// the table), but not hide under what is drawn after it, and nothing else in
// its view gains that leave.
TEST(LayoutCheckRules, WhatIsDrawnOverMayCoverOnlyWhatLiesUnderIt) {
    auto stage = platform::Stage::create(400, 300, 0);
    auto table = platform::Quad::create(200, 200, 0xffffff);
    auto hud = platform::Container::create();
    auto arrow = platform::Quad::create(40, 40, 0xffffff);
    arrow->setPosition(180, 50);
    arrow->setLayoutRole(platform::LayoutRole::Over);
    hud->addChild(arrow);
    stage->addChild(table);
    stage->addChild(hud);
    EXPECT_TRUE(layoutcheck::check(*stage).empty());

    auto button = platform::Quad::create(40, 40, 0xffffff);
    button->setPosition(180, 150);
    hud->addChild(button);
    auto found = layoutcheck::check(*stage);
    ASSERT_EQ(found.size(), 1u) << "the plain button on the table still counts";
    EXPECT_EQ(found[0].kind, "overlap");
    button->removeFromParent();

    stage->addChildAt(hud, 0);  // the table now drawn over the arrow
    found = layoutcheck::check(*stage);
    ASSERT_EQ(found.size(), 1u) << "an arrow under the table is hidden";
    EXPECT_EQ(found[0].kind, "overlap");
}

TEST_P(LayoutCheck, Popups) {
    for (const auto& step : PopupsDemo::stepNames()) {
        fresh();
        popupsDemo = PopupsDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return popupsDemo->ready(); }, 900)) << step;
        frames(step == "toast" ? 30 : 60);
        look("popups " + step);
        if (step == "honors") {
            // The cards come one after another.
            frames(240);
            look("popups honors (later card)");
        }
    }
    verdict("Popups");
}

// The shop's hub, the energy shop with a partial last row, the purchase
// confirmation over it and the warning of a refused purchase.
TEST_P(LayoutCheck, ShopFrame) {
    for (const char* step : {"hub", "energy", "confirm", "error"}) {
        fresh();
        shopDemo = ShopDemo::start(stage, language(), step);
        ASSERT_EQ(shopDemo->step(), step);
        ASSERT_TRUE(framesUntil([&] { return shopDemo->ready(); }, 900)) << step;
        frames(60);
        look(std::string("shop ") + step);
    }
    verdict("ShopFrame");
}

// The friends club with every row kind, its search results and errors, the
// chat popup with a conversation, and the challenge and waiting cards.
TEST_P(LayoutCheck, Friends) {
    for (const auto& step : FriendsDemo::stepNames()) {
        fresh();
        friendsDemo = FriendsDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return friendsDemo->ready(); }, 900)) << step;
        frames(60);
        look("friends " + step);
        if (step == "club") {
            // Scrolled to the end of the list: the sent request under the friends.
            auto club = friendsDemo->club();
            ASSERT_TRUE(club);
            club->clubList()->setVerticalScrollPosition(club->clubList()->maxVerticalScrollPosition());
            frames(10);
            look("friends club scrolled");
        }
    }
    verdict("Friends");
}

TEST_P(LayoutCheck, CueShop) {
    for (const std::string step : {"cues", "cues-premium", "cues-help"}) {
        fresh();
        auto demo = ShopDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return demo->ready(); }, 900)) << step;
        frames(90);
        look("cue shop " + step);
        auto shop = std::dynamic_pointer_cast<CueShopScreen>(ScreenController::instance()->getCurrentScreen());
        ASSERT_TRUE(shop) << step;
        if (step == "cues") {
            // Scrolled to the end of the standard list.
            shop->standardList()->setVerticalScrollPosition(shop->standardList()->maxVerticalScrollPosition());
            frames(10);
            look("cue shop scrolled");
        }
        if (step == "cues-premium") {
            // A buy's confirmation over the premium list.
            shop->buy(1001, nullptr);
            frames(60);
            look("cue shop confirmation");
        }
        demo.reset();
    }
    verdict("CueShop");
}

TEST_P(LayoutCheck, MatchHud) {
    matchDemo = MatchHudDemo::start(stage, language());
    auto game = [&]() -> PoolGame* {
        auto s = matchDemo->screen();
        return s ? s->game() : nullptr;
    };
    auto rolling = [&] { return game() && game()->phase().isOngoingShot(); };
    auto aiming = [&] { return game() && !game()->phase().isOngoingShot() && game()->phase().isAiming(); };
    ASSERT_TRUE(framesUntil(rolling));
    frames(10);
    look("match rolling");
    ASSERT_TRUE(framesUntil(aiming));
    frames(30);
    ASSERT_TRUE(aiming());
    look("match aiming");
    auto hud = std::dynamic_pointer_cast<PoolHUD>(matchDemo->screen()->hud());
    ASSERT_TRUE(hud);
    const auto& s = App::_I_().languages->STRINGS();
    hud->notify(s.hasCueBallInHand + (language() == 2 ? std::string("آنا") : std::string("Ann")));
    frames(20);
    look("match notice");
    ASSERT_TRUE(hud->menuBtn);
    tap(*hud->menuBtn);
    frames(20);
    ASSERT_TRUE(hud->inGameMenu) << "the menu opens";
    look("match menu open");
    tap(*hud->menuBtn);
    frames(20);
    // The quick chat belongs to online matches; the demo's players sit on one device.
    EXPECT_FALSE(hud->chatBtn);
    lookAtQuickChat(*hud);
    tap(*hud->menuBtn);
    frames(20);
    // The cue ball in hand, which the seeded players soon come to.
    auto inHand = [&] {
        auto d = matchDemo->screen() ? matchDemo->screen()->draggerIndicator() : nullptr;
        return d && d->visible() && aiming();
    };
    ASSERT_TRUE(framesUntil(inHand, 12000)) << "no foul in " << matchDemo->shots() << " shots";
    frames(10);
    look("match ball in hand");
    // A tap on the opponent's badge opens the public profile over the match.
    ASSERT_TRUE(hud->header && hud->header->avatar(1));
    tap(*hud->header->avatar(1));
    frames(60);
    ASSERT_TRUE(PopupController::instance()->isPopupInstanceOfClassDisplayed<PublicPlayerProfilePopup>());
    look("match public profile");
    PopupController::instance()->purge();
    verdict("MatchHud");
}

// The avatar shop's grid, also scrolled to its last row, and a purchase's
// confirmation over it.
TEST_P(LayoutCheck, AvatarShop) {
    auto shop = showShopStep<AvatarShopScreen>("avatars");
    ASSERT_TRUE(shop);
    look("shop avatars");
    shop->grid()->setVerticalScrollPosition(shop->grid()->maxVerticalScrollPosition());
    frames(10);
    look("shop avatars scrolled");
    ASSERT_TRUE(showShopStep<AvatarShopScreen>("avatars-confirm"));
    frames(30);
    ASSERT_TRUE(PopupController::instance()->isPopupInstanceOfClassDisplayed<ConfirmationPopup>());
    look("shop avatars confirmation");
    verdict("AvatarShop");
}

// The friend-limit shop's row of packs, scrolled to its far end where it is
// wider than the screen.
TEST_P(LayoutCheck, FriendSlotsShop) {
    auto shop = showShopStep<FriendSlotsShopScreen>("friendslots");
    ASSERT_TRUE(shop);
    look("shop friendslots");
    shop->list()->setHorizontalScrollPosition(shop->list()->maxHorizontalScrollPosition());
    frames(10);
    look("shop friendslots scrolled");
    verdict("FriendSlotsShop");
}

TEST_P(LayoutCheck, Tutorial) {
    tutorialDemo = TutorialDemo::start(stage, language());
    ASSERT_TRUE(framesUntil([&] { return tutorialDemo->ready(); }, 900));
    auto& hud = *tutorialDemo->hud();
    frames(60);
    look("tutorial welcome");
    ASSERT_TRUE(hud.welcomePopup());
    tap(*hud.welcomePopup()->okButton());
    frames(150);
    look("tutorial aim hint");
    const float w = static_cast<float>(GetParam().width), h = HEIGHT;
    stage->injectTouch(platform::TouchPhase::Began, 0, w * 0.8f, h * 0.55f);
    frames(1);
    stage->injectTouch(platform::TouchPhase::Moved, 0, w * 0.8f, h * 0.55f + 6);
    frames(1);
    stage->injectTouch(platform::TouchPhase::Ended, 0, w * 0.8f, h * 0.55f + 6);
    frames(70);
    EXPECT_EQ(hud.state(), TutorialHud::State::PowerBarHint);
    look("tutorial power bar hint");
    verdict("Tutorial");
}

// The gold shop (`client --demo shop --step gold...`): the discount panel
// plain, applied and rejected, and the wait while the store is open.
TEST_P(LayoutCheck, GoldShop) {
    for (const std::string step : {"gold", "gold-discount", "gold-rejected", "gold-waiting"}) {
        fresh();
        auto demo = ShopDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return demo->ready(); }, 900)) << step;
        frames(60);
        look("shop " + step);
        if (step == "gold") {
            // Scrolled to the end of the packs (the 4:3 shape does not show them all).
            auto shop = std::dynamic_pointer_cast<GoldShopScreen>(ScreenController::instance()->getCurrentScreen());
            ASSERT_TRUE(shop);
            shop->packList()->setHorizontalScrollPosition(shop->packList()->maxHorizontalScrollPosition());
            frames(10);
            look("shop gold scrolled");
        }
        demo.reset();
    }
    verdict("GoldShop");
}

TEST_P(LayoutCheck, EndGame) {
    const float cx = static_cast<float>(GetParam().width) / 2, cy = HEIGHT / 2.f;
    for (const std::string step : {"win", "loss"}) {
        fresh();
        endGameDemo = EndGameDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return endGameDemo->ready(); }, 900));
        frames(150);
        look("endgame " + step + " result");
        endGameDemo->backKey();
        frames(60);
        look("endgame " + step + " box");
        // Each tap brings the next card: shards one by one, gold, the level, the banner.
        for (int i = 1; i <= 6; ++i) {
            tapAt(cx, cy);
            frames(160);
            look("endgame " + step + " after tap " + std::to_string(i));
        }
    }
    verdict("EndGame");
}

// The chat-pack shop (`client --demo shop --step chats`): phrase, emoji and
// mixed packs and an owned one, scrolled to the end of the list where it
// scrolls, the purchase confirmation over it and the gold warning.
TEST_P(LayoutCheck, ChatShop) {
    for (const std::string step : {"chats", "chats-confirm", "chats-error"}) {
        fresh();
        auto demo = ShopDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return demo->ready(); }, 900)) << step;
        frames(60);
        look("shop " + step);
        auto shop = std::dynamic_pointer_cast<ChatsShopScreen>(ScreenController::instance()->getCurrentScreen());
        ASSERT_TRUE(shop) << step;
        if (step == "chats" && shop->packList()->maxHorizontalScrollPosition() > 0) {
            shop->packList()->setHorizontalScrollPosition(shop->packList()->maxHorizontalScrollPosition());
            frames(10);
            look("shop chats scrolled");
        }
        demo.reset();
    }
    verdict("ChatShop");
}

// The league screen and the bracket at each stage of a tournament
// (`client --demo tournament`); the bracket is also looked at scrolled to the
// first round and sideways to the end of its rows.
TEST_P(LayoutCheck, Tournament) {
    for (const auto& step : TournamentDemo::stepNames()) {
        fresh();
        tournamentDemo = TournamentDemo::start(stage, language(), step);
        ASSERT_TRUE(framesUntil([&] { return tournamentDemo->ready(); }, 900)) << step;
        frames(150);
        look("tournament " + step);
        auto chart = std::dynamic_pointer_cast<TournamentChartScreen>(ScreenController::instance()->getCurrentScreen());
        if (step != "round" || !chart || !chart->bracket()) continue;
        for (const auto& [offset, ratio] : std::vector<std::pair<double, double>>{{-1e6, 0}, {-1200, 1}, {0, 0.5}}) {
            chart->bracket()->setScrollTo(offset, ratio);
            chart->bracket()->revalidate();
            frames(2);
            look("tournament round scrolled to " + std::to_string(static_cast<int>(offset)) + "," + std::to_string(ratio));
        }
    }
    verdict("Tournament");
}

// The application's own screens as the start-up and the menus open them,
// with the back end and the multiplayer service played by doubles.
TEST_P(LayoutCheck, Screens) {
    const bool farsi = language() == LanguageManager::FARSI;
    App& app = App::_I_();
    ASSERT_NO_FATAL_FAILURE(installInterface());
    auto transport = std::make_shared<ScriptedTransport>();
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
    auto answer = [&](const std::string& d) { transport->answerBody(R"({"v":3.211,"d":)" + d + "}"); };
    TokenMaster::deleteToken();
    Dev::noNativeRuntime = false;
    app.preferences->deleteGuestFile();
    auto service = std::make_shared<fake::Service>();
    app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("t"); });
    app.rejoin = std::make_shared<AutoRejoinFileManager>(std::make_shared<fake::MemoryStorage>());
    MatchScreenHooks::openGameScreen() = [](std::shared_ptr<PoolGameInitParams>) {};
    auto screens = ScreenController::instance();
    auto popups = PopupController::instance();

    {
        auto choose = ChooseLanguageScreen::create([] {});
        stage->addChild(choose);
        frames(60);
        look("language choice");
        choose->removeFromParent(true);
    }

    screens->openSignUp([](double) {});
    frames(60);
    auto signUp = std::dynamic_pointer_cast<SignUpScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(signUp && signUp->form());
    look("sign-up register");
    signUp->form()->switchMode();
    frames(30);
    look("sign-up login");
    signUp->form()->switchMode();
    auto type = [](const std::shared_ptr<TextInputComponent>& f, const std::string& text) {
        f->setText("");
        f->input()->input()->typeText(text);
    };
    type(signUp->form()->usernameField(), farsi ? "player2027" : "player1");
    type(signUp->form()->passwordField(), "pass1234");
    type(signUp->form()->confirmField(), "pass12");
    signUp->form()->submit();
    frames(30);
    look("sign-up register with errors");
    type(signUp->form()->confirmField(), "pass1234");
    signUp->form()->submit();
    answer(R"({"t":"tok"})");
    frames(60);
    ASSERT_TRUE(signUp->personalStep());
    look("personal data");
    screens->purge();
    popups->purge();

    app.config->priceOnevsOne = 1;
    app.config->priceAdeptGame = 3;
    app.user->updateFromVO({{"u", farsi ? "مهمان۷" : "Guest7"}, {"a", 4}, {"g", 300}, {"e", 10}, {"cp", 120}, {"l", 3}, {"fet", 0}});
    app.preferences->setIsUserGuest(true);
    // The tournament tile counts down, a day away: the countdown's longest text.
    app.tourTimer->offsetBetweenLeagues = 3600;
    app.tourTimer->start(90061);
    for (bool tutorial : {true, false}) {
        app.preferences->setTutorialModeOn(tutorial);
        screens->purge();
        screens->open(ScreenKind::of<MainMenu>("MainMenu"), 2, -1.0);
        frames(90);
        look(tutorial ? "main menu in tutorial mode" : "main menu");
    }

    // The popups the start-up and the menu open.
    struct PopupCase {
        const char* name;
        std::function<BasePopupPtr()> make;
    };
    const std::vector<PopupCase> popupCases = {
        {"change language", [] { return BasePopupPtr(std::make_shared<ChangeLanguagePopup>()); }},
        {"update", [] { return BasePopupPtr(UpdatePopup::create()); }},
        {"ban", [farsi] { return BasePopupPtr(BanPopup::create(3600, farsi ? "بازی ناعادلانه" : "Unfair play")); }},
        {"waiting for the opponent's device", [] { return BasePopupPtr(std::make_shared<WaitingForOpponentPopup>()); }},
    };
    for (const auto& c : popupCases) {
        popups->purge();
        popups->showPopupInstance(c.make());
        frames(60);
        look(std::string("main menu with the ") + c.name + " popup");
    }
    popups->purge();

    // The settings over the main menu, at the top of their rows and scrolled to the end.
    popups->showPopup(PopupClass::of<SettingsPopup>());
    frames(60);
    look("main menu with the settings popup");
    if (auto settings = std::dynamic_pointer_cast<SettingsPopup>(popups->current()->popup())) {
        settings->scroller()->setVerticalScrollPosition(settings->scroller()->maxVerticalScrollPosition());
        frames(10);
        look("settings popup scrolled to its end");
    }
    popups->purge();

    // The leaderboard's first page with the player's own row pinned, then a band's bubble.
    screens->open<LeaderBoardScreen>();
    frames(30);
    {
        nlohmann::json lb = nlohmann::json::array();
        for (int p = 1; p <= 20; ++p)
            lb.push_back({{"id", 100 + p}, {"u", (farsi ? "بازیکن" : "player") + std::to_string(p * 37)},
                          {"a", p % 26}, {"cp", 9900 - p * 211}, {"p", p}});
        const nlohmann::json me = {{"id", 12}, {"u", farsi ? "مهمان۷" : "Guest7"}, {"a", 4}, {"cp", 120}, {"p", 300}};
        for (auto& r : transport->requests)
            if (r.done && r.url.find("/getLeaderboard") != std::string::npos) {
                platform::HttpResponse response;
                response.status = 200;
                response.body = R"({"v":3.211,"d":)" + nlohmann::json{{"me", me}, {"lb", lb}}.dump() + "}";
                auto done = std::move(r.done);
                r.done = nullptr;
                done(response);
            }
    }
    frames(60);
    auto board = std::dynamic_pointer_cast<LeaderBoardScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(board && board->rowCount() == 20 && board->myRow()->visible()) << "the first page arrived";
    look("leaderboard with the pinned row");
    board->showExplanation(2, true);
    frames(5);
    look("leaderboard with a band's bubble");
    board->closeExplanation();
    board->showExplanation(300, false);
    frames(5);
    look("leaderboard with the pinned row's bubble");
    screens->purge();

    auto& u = app.user->userData();
    u->id = 12;
    u->username = farsi ? "آنا" : "Ann";
    u->cups = 1250;
    u->avatarID = 4;
    screens->open<FindOpponentScreen>(false);
    frames(40);
    look("matchmaking searching");
    {
        // An opponent found, then the match's greeting: the opponent's card is revealed.
        if (!service->auths.empty()) service->admit();
        auto room = service->acceptLast();
        ASSERT_TRUE(room) << "the matchmaking room was joined";
        room->deliver(platform::RoomMessage("opponentFound").add(std::string("Quick_a")).add(std::int32_t{12}).add(std::int32_t{34}));
        frames(30);
        auto finding = std::dynamic_pointer_cast<FindOpponentScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(finding && finding->locked()) << "the opponent is found";
        look("matchmaking opponent found");
        platform::RoomMessage welcome("welcome");
        welcome
            .add(nlohmann::json{{"ud", {{"id", 12}, {"cp", 1255}}},
                                {"oppud", {{"id", 34}, {"u", farsi ? "بهرام" : "Bob"}, {"cp", 1320}, {"a", 5}}},
                                {"common", {{"table", 0}}}}
                     .dump())
            .add(true)
            .add(5.0);
        // The greeting comes from the match's own room, joined on the news.
        if (!service->auths.empty()) service->admit();
        auto match = service->acceptLast();
        ASSERT_TRUE(match && match != room) << "the match's room was joined";
        match->deliver(welcome);
        frames(100);
        ASSERT_TRUE(finding->greeted());
        look("matchmaking opponent revealed");
    }
    screens->purge();

    app.rejoin->save("Quick_r", 1);
    screens->openDisconnected();
    frames(60);
    look("disconnect screen");
    screens->purge();
    MatchScreenHooks::openGameScreen() = nullptr;
    TokenMaster::deleteToken();
    app.preferences->deleteGuestFile();
    verdict("Screens");
}

TEST_P(LayoutCheck, Account) {
    const bool farsi = language() == LanguageManager::FARSI;
    App& app = App::_I_();
    ASSERT_NO_FATAL_FAILURE(installInterface());
    auto transport = std::make_shared<ScriptedTransport>();
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
    app.api->setToken(std::string("tok"));
    auto popups = PopupController::instance();
    app.user->updateFromVO({{"u", farsi ? "player7" : "Guest7"}, {"g", 300}, {"eml", "a@b.cd"}, {"fn", "Sara"}});
    auto type = [](const std::shared_ptr<TextInputComponent>& f, const std::string& text) {
        f->setText("");
        f->input()->input()->typeText(text);
    };

    for (bool guest : {false, true}) {
        app.preferences->setIsUserGuest(guest);
        auto account = std::make_shared<EditPasswordPopup>(!guest);
        popups->showPopupInstance(account);
        frames(60);
        look(guest ? "account popup of a guest, security tab" : "account popup, personal tab");
        account->showTab(guest);
        frames(10);
        look(guest ? "account popup of a guest, personal tab" : "account popup, security tab");
        account->showTab(false);
        type(account->passwordForm()->passwordField(), "abc");
        type(account->passwordForm()->confirmField(), "abd");
        account->pressSave();
        frames(10);
        look(guest ? "account popup of a guest, errors under the fields" : "account popup, errors under the fields");
        popups->purge();
    }
    app.preferences->deleteGuestFile();

    for (int price : {0, 150}) {
        auto name = std::make_shared<EditTextPopup>([](const std::string&) {}, "Guest7",
                                                    app.languages->STRINGS().editNickname, price);
        popups->showPopupInstance(name);
        frames(60);
        look(price ? "username popup with a price" : "username popup, free");
        name->setError(4);
        frames(5);
        look(price ? "username popup with a price and an error" : "username popup, free, with an error");
        popups->purge();
    }

    auto news = std::make_shared<NewsPopup>();
    popups->showPopupInstance(news);
    frames(60);
    auto item = [&](const std::string& n) { transport->answerBody(R"({"v":3.211,"d":{"n":)" + n + "}}"); };
    item(farsi ? R"({"t":"مسابقات زمستانی رسید: سه لیگ، یک جام.","l":"https://example.org/cues"})"
               : R"({"t":"The winter tournament is here: three leagues, one cup.","l":"https://example.org/cues"})");
    frames(5);
    item(R"({"l":"https://example.org/rules/with/a/rather/long/address/that/goes/on/and/on/for/quite/a/while/yet"})");
    frames(5);
    std::string lines;
    for (int i = 0; i < 12; ++i) lines += farsi ? "خبر تازه درباره بازی و جام‌ها و چوب‌های تازه فروشگاه. " : "News about the game, the cups and the new cues in the shop. ";
    item(R"({"t":")" + lines + R"("})");
    frames(30);
    look("news with cards");
    popups->purge();
    verdict("Account");
}

INSTANTIATE_TEST_SUITE_P(Views, LayoutCheck,
                         ::testing::Values(Shape{"english_16x9", 1, 1280}, Shape{"english_4x3", 1, 960},
                                           Shape{"farsi_16x9", 2, 1280}, Shape{"farsi_4x3", 2, 960}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

} // namespace
