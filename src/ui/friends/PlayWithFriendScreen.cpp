/*
 * Runs the friends club screen, which shows either the grouped club list or the search results and
 * turns taps on their rows into FriendsManager calls. keyword_ decides what a friends update
 * refreshes: when set, the statuses of the results already held; when empty, the club's groups.
 * Row handlers, app events and server answers capture a raw this, so they first check a weak copy
 * of life_, which dispose() resets. initialize() has to run before the search and list methods,
 * because it creates the controls they use.
 */
#include "ui/friends/PlayWithFriendScreen.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/FriendshipStatus.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/friends/ClubListHeaderItemRenderer.h"
#include "ui/friends/PlayWithFriendItemrenderer.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/PublicPlayerProfilePopup.h"
#include "ui/screen/ScreenController.h"

namespace {
constexpr float MARGIN = 20, SEARCH_Y = 96, HINT_GAP = 4;

const Strings& texts() { return App::_I_().languages->STRINGS(); }

std::shared_ptr<FriendsManager> friends() { return FriendsManager::instance(); }

// A target counts as unavailable when it has no entry, when its entry is an empty function, or
// when its handler returns false; each case ends in a log line.
void openTarget(MainMenuHost::Target target) {
    auto& links = MainMenuLinks::get().open;
    auto it = links.find(target);
    if (it == links.end() || !it->second || !it->second(0))
        Log::d("friends club:", MainMenuHost::targetName(target), "is not built yet");
}

// Null when there is no user context, and possibly when no record is loaded, so callers test the
// result.
std::shared_ptr<UserDataModel> self() {
    const auto& user = App::_I_().user;
    return user ? user->userData() : nullptr;
}
}

PlayWithFriendScreen::PlayWithFriendScreen() { setName("PlayWithFriendScreen"); }

// The grouped list mixes headers with rows and so uses variable item sizes; the flat list gives
// one fixed row size instead. Both get the same row handlers, so a row acts by its status and not
// by the list it is in.
std::shared_ptr<platform::List> PlayWithFriendScreen::makeList(float height, bool grouped) {
    auto list = std::make_shared<platform::List>();
    list->setSize(LIST_W, height);
    list->setGap(ROW_GAP);
    list->setSelectable(false);
    list->setVariableItemSize(grouped);
    if (!grouped) list->setItemSize(FriendsClubItemLayout::WIDTH, FriendsClubItemLayout::HEIGHT);
    // The renderers keep these callbacks, so they must not own the screen. They hold a weak copy
    // of life_ and test it before using this.
    std::weak_ptr<bool> life = life_;
    list->setItemRendererFactory([this, life]() -> platform::ListItemRendererPtr {
        return std::make_shared<PlayWithFriendItemrenderer>(
            [this, life](std::uint32_t id, std::int32_t type, std::function<void()> done) {
                if (!life.expired()) onRightBtnFromList(id, type, std::move(done));
            },
            [this, life](std::uint32_t id, std::int32_t type, std::function<void()> done) {
                if (!life.expired()) onLeftBtnFromList(id, type, std::move(done));
            },
            [this, life](std::uint32_t id) {
                if (!life.expired()) openPlayerProfile(id);
            });
    });
    if (grouped) list->setHeaderRendererFactory([] { return ClubListHeaderItemRenderer::create(); });
    return list;
}

void PlayWithFriendScreen::initialize() {
    addToHistory = true;
    const auto& s = texts();
    content_ = platform::Container::create();
    content_->setName("content");
    addChild(content_);

    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("back-btn");
    back_->addEventListener(platform::Button::TRIGGERED, [](platform::Event&) {
        if (auto screens = ScreenController::instance()) screens->goBack(true);
    });
    content_->addChild(back_);
    chat_ = ChatButton::create();
    chat_->addEventListener(platform::Button::TRIGGERED, [](platform::Event&) {
        if (auto m = friends()) m->openChatPopupWithUser(-1);
    });
    content_->addChild(chat_);
    auto user = self();
    gold_ = Gold::create(std::to_string(user ? user->gold : 0));
    gold_->setName("gold");
    gold_->enableClickSound(true);
    // The listener handle is kept because dispose() needs it to take the listener off again.
    goldTouch_ = addTouchEndListener(*gold_, [] { openTarget(MainMenuHost::Target::GoldShop); });
    content_->addChild(gold_);
    energy_ = Energy::create(std::to_string(user ? user->energy : 0));
    energy_->setName("energy");
    energy_->enableClickSound(true);
    energyTouch_ = addTouchEndListener(*energy_, [] { openTarget(MainMenuHost::Target::EnergyShop); });
    content_->addChild(energy_);

    std::weak_ptr<bool> life = life_;
    search_ = Search::create(
        [this, life] {
            if (!life.expired()) search();
        },
        [this, life] {
            if (!life.expired()) clearSearch();
        },
        s.searchFriend, std::string("A-Za-z0-9"));
    content_->addChild(search_);
    hint_ = MyLabel::create(s.enterFourAlphaNumeric);
    hint_->setName("hint");
    hint_->style(UITheme::TEXT_FORMAT_18);
    hint_->textHorizontalAlign("center");
    hint_->setTouchable(false);
    content_->addChild(hint_);

    clubList_ = makeList(CLUB_LIST_H, true);
    clubList_->setName("clubList");
    content_->addChild(clubList_);
    searchList_ = makeList(SEARCH_LIST_H, false);
    searchList_->setName("searchList");
    // Both lists cover nearly the same area, so the results stay hidden until a search swaps them
    // in.
    searchList_->setVisible(false);
    content_->addChild(searchList_);

    updateClubData();
    if (App::_I_().events) {
        auto& events = *App::_I_().events;
        // The event source belongs to the app and can outlive this screen, so the handles are
        // collected for removal in dispose().
        appListeners_.push_back(events.addEventListener(FriendshipEventTypes::FRIENDS_UPDATED, [this, life](platform::Event&) {
            if (!life.expired()) onFriendsUpdated();
        }));
        appListeners_.push_back(events.addEventListener(FriendshipEventTypes::ONLINE_UPDATED, [this, life](platform::Event&) {
            if (!life.expired()) onOnlinersUpdated();
        }));
    }
}

// Scaling the content as a whole lets layout() work in design units throughout. The guard covers a
// resize that comes before initialize() or after dispose().
void PlayWithFriendScreen::onStageResize(const platform::Event*) {
    if (closed_ || !content_) return;
    content_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    layout();
}

void PlayWithFriendScreen::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    const float W = static_cast<float>(App::DESIGN_W()), H = App::DESIGH_H;
    // Turns a distance from the reading start into an x position. With W = 1000, a control 60 wide
    // at distance 20 lands at 20 when reading left to right and at 1000 - 20 - 60 = 920 when
    // reading right to left.
    auto lead = [&](float fromStart, float w) { return std::floor(rtl ? W - fromStart - w : fromStart); };
    // The widths of both buttons are used just below, so they are validated first.
    back_->validate();
    chat_->validate();
    back_->setPosition(lead(MARGIN, back_->width()), MARGIN);
    chat_->setPosition(lead(MARGIN + back_->width() + 16, chat_->width()), MARGIN);
    gold_->updateOrientation();
    energy_->updateOrientation();
    const float ew = energy_->width(), gw = gold_->width();
    energy_->setPosition(lead(W - MARGIN - ew, ew), MARGIN);
    gold_->setPosition(lead(W - MARGIN - ew - 16 - gw, gw), MARGIN);
    search_->setPosition(std::floor((W - search_->width()) / 2), SEARCH_Y);
    hint_->setWidth(W);
    hint_->validate();
    hint_->setPosition(0, SEARCH_Y + Search::HEIGHT + HINT_GAP);
    // Both lists end at the bottom edge of the design area. The results list is 514 - 467 = 47
    // units shorter, so it starts that much lower.
    clubList_->setPosition(std::floor((W - LIST_W) / 2), H - CLUB_LIST_H);
    searchList_->setPosition(std::floor((W - LIST_W) / 2), H - SEARCH_LIST_H);
}

// Rebuilds the groups from the manager's current lists and puts the scroll position back, so an
// update does not throw the player to the top.
void PlayWithFriendScreen::updateClubData() {
    auto manager = friends();
    // Read before setGroups() replaces the content to which this position belongs.
    const float scroll = clubList_->verticalScrollPosition();
    std::vector<platform::ListGroup> groups;
    const auto& s = texts();
    if (manager) {
        auto toMe = manager->friendsList->arraySentToMe();
        // The requests group is left out when it is empty, while the friends group is added even
        // without entries, so its header with the slot count stays on show.
        if (!toMe.empty()) {
            platform::ListGroup g;
            g.header = ClubListHeaderData{s.friendRequests, std::nullopt, std::nullopt, std::nullopt};
            for (auto& u : toMe) g.items.emplace_back(u);
            groups.push_back(std::move(g));
        }
    }
    const int filled = manager ? manager->filledSlotsNumber() : 0;
    const int max = manager ? manager->maxSlotsNumber() : 0;
    const auto& config = App::_I_().config;
    platform::ListGroup g;
    // With 3 of 20 slots filled the header gets "3/20". The price falls back to 0 without a
    // config, and the last field is true once at least one slot is filled.
    g.header = ClubListHeaderData{s.friendList, std::to_string(filled) + "/" + std::to_string(max),
                                  config ? config->pricePlayWithFriend : 0, filled > 0};
    if (manager) {
        // Requests sent by the player share the group with the friends and follow them; the row's
        // status tells them apart.
        for (auto& u : manager->friendsList->arrayCurrent()) g.items.emplace_back(u);
        for (auto& u : manager->friendsList->arraySentByMe()) g.items.emplace_back(u);
    }
    groups.push_back(std::move(g));
    clubList_->setGroups(std::move(groups));
    // The list has to measure the new groups before its maximum scroll position can be used as a
    // limit. If the old position was 900 and the new maximum is 600, the list ends up at 600.
    clubList_->validate();
    clubList_->stopScrolling();
    clubList_->setVerticalScrollPosition(std::min(scroll, clubList_->maxVerticalScrollPosition()));
    removeProfileLoading();
}

void PlayWithFriendScreen::removeProfileLoading() {
    auto popups = PopupController::instance();
    auto mine = profileLoading_.lock();
    // Removes the loading indicator only if the one on show is the one this screen put up, so an
    // indicator raised by other code stays. The weak pointer also covers an indicator that has
    // already been destroyed.
    if (popups && mine && popups->loading() == mine) popups->removeLoading();
    profileLoading_.reset();
}

void PlayWithFriendScreen::onFriendsUpdated() {
    if (closed_) return;
    // During a search the club list is hidden and is not rebuilt here; clearSearch() brings it up
    // to date when it returns.
    if (keyword_) searchFriends(true);
    else updateClubData();
}

// Club rows hold the friends list's own records, so redrawing them is enough. Search results are
// separate records built from a server answer, so their online flag is copied over first. Results
// who are not current friends keep the flag they came with.
void PlayWithFriendScreen::onOnlinersUpdated() {
    if (closed_) return;
    clubList_->refreshRenderers();
    auto manager = friends();
    if (manager)
        for (auto& r : results_)
            if (auto f = manager->friendsList->findCurrent(r->id)) r->online = f->online;
    searchList_->refreshRenderers();
}

// The row's status picks the action: accept, cancel, challenge or add. done tells the row that its
// action is over: it is handed to the manager along with a request, and called at once for a
// challenge or when there is no manager.
void PlayWithFriendScreen::onRightBtnFromList(std::uint32_t userId, std::int32_t rowType, std::function<void()> done) {
    auto manager = friends();
    if (!manager) {
        if (done) done();
        return;
    }
    switch (rowType) {
    case FriendshipStatus::PENDING_FRIEND:
        Log::d("accept request from user with id: " + std::to_string(userId));
        manager->respondFriendRequest(userId, FriendshipStatus::RESPOND_REQUEST_STATUS_ACCEPT, nullptr, done);
        break;
    case FriendshipStatus::SEND_FRIEND:
        Log::d("cancel request send to user with id: " + std::to_string(userId));
        manager->cancelFriendRequest(userId, nullptr, done);
        break;
    case FriendshipStatus::FRIEND:
        Log::d("challenge user with id: " + std::to_string(userId));
        manager->challenge(userId);
        if (done) done();
        break;
    // A status not listed above, such as the 0 given to results when there is no manager, is
    // treated as someone who can be added.
    default:
        Log::d("add friend user with id: " + std::to_string(userId));
        manager->addFriend(userId, nullptr, done);
        break;
    }
}

// Declining returns early because the manager takes over done. The other paths, including a
// missing manager or a status without a left action, fall through to the call at the end.
void PlayWithFriendScreen::onLeftBtnFromList(std::uint32_t userId, std::int32_t rowType, std::function<void()> done) {
    auto manager = friends();
    if (manager && rowType == FriendshipStatus::PENDING_FRIEND) {
        Log::d("decline request from user with id: " + std::to_string(userId));
        manager->respondFriendRequest(userId, FriendshipStatus::RESPOND_REQUEST_STATUS_DECLINE, nullptr, done);
        return;
    }
    if (manager && rowType == FriendshipStatus::FRIEND) {
        Log::d("open chatbox with user with id: " + std::to_string(userId));
        manager->openChatPopupWithUser(userId);
    }
    if (done) done();
}

// Shows a loading indicator, requests the record and replaces the indicator with the profile popup
// when the answer arrives.
void PlayWithFriendScreen::openPlayerProfile(std::uint32_t userId) {
    auto popups = PopupController::instance();
    if (closed_ || !popups || !App::_I_().api) return;
    auto loading = std::make_shared<LoadingIndicator>(true);
    // Held weakly, so this member does not keep the indicator alive once the popup controller lets
    // go of it.
    profileLoading_ = loading;
    popups->showLoadingIndicator(loading);
    std::weak_ptr<bool> life = life_;
    App::_I_().api->userGetPublicProfile(
        userId,
        [this, life](const nlohmann::json& d) {
            // life_ is tested first because closed_ is a member and may be read only while the
            // screen still exists.
            if (life.expired() || closed_) return;
            auto record = std::make_shared<PublicUserDataModel>();
            record->updateFromVO(d);
            removeProfileLoading();
            PublicPlayerProfilePopup::open(record);
        },
        [this, life, userId](const ServerError& e) {
            if (life.expired() || closed_) return;
            removeProfileLoading();
            // Network errors offer a retry, which runs the whole method again and so raises a new
            // indicator. Other errors just take the indicator down and leave the player on the
            // list.
            if (ServerUtils::isNetworkError(e))
                ServerUtils::handleNetworkError(
                    e,
                    [this, life, userId] {
                        if (!life.expired() && !closed_) openPlayerProfile(userId);
                    },
                    [] { App::_I_().exitAlert(); });
        });
}

// ---------------------------------------------------------------- search

void PlayWithFriendScreen::search() {
    clearError();
    const std::string text = search_->text();
    // The search button does not check the length, so it is checked here: "abc" shows the hint and
    // leaves keyword_ as it was, while "abcd" goes on. size() counts bytes, which equals
    // characters for the ASCII letters and digits the field is restricted to.
    if (text.size() < 4) {
        setError(Search::SEARCH_TOO_SHORT);
        return;
    }
    // Must be set before the call, since searchFriends() returns at once without a keyword.
    keyword_ = text;
    searchFriends(false);
}

void PlayWithFriendScreen::showResults() {
    searchList_->setVisible(true);
    clubList_->setVisible(false);
}

// Has two modes. From an update it sends no request and only recomputes the friendship status of
// the results held; otherwise it asks the server for a new set.
void PlayWithFriendScreen::searchFriends(bool fromUpdate) {
    if (closed_ || !keyword_) return;
    auto manager = friends();
    if (fromUpdate) {
        showResults();
        std::vector<std::any> items;
        for (auto& r : results_) {
            // Accepting, adding or cancelling changes the status, and with it the actions the row
            // has to offer. Without a manager the old status stays.
            if (manager) r->friendshipStatus = manager->friendsList->getFriendshipStatusByUserId(r->id);
            items.emplace_back(r);
        }
        searchList_->setItems(std::move(items));
        return;
    }
    showResults();
    // From here on clearSearch() has something to undo; the flag is not set back afterwards.
    firstSearch_ = false;
    // Stays disabled while the request runs. The answer enables it again, and so does setError().
    search_->enableBtn(false);
    if (!App::_I_().api) return;
    std::weak_ptr<bool> life = life_;
    const std::string keyword = *keyword_;
    App::_I_().api->searchUser(
        keyword, 0,
        [this, life](const nlohmann::json& d) {
            if (life.expired() || closed_) return;
            search_->enableBtn(true);
            // Old results go before the answer is examined, so an answer without a usable "usrs"
            // array leaves an empty list and not the previous matches.
            results_.clear();
            auto me = self();
            auto manager = friends();
            std::vector<std::any> items;
            const auto it = d.is_object() ? d.find("usrs") : d.end();
            if (it != d.end() && it->is_array()) {
                for (const auto& entry : *it) {
                    if (!entry.is_object()) continue;
                    auto u = std::make_shared<PublicUserDataModel>();
                    u->updateFromVO(entry);
                    // The player's own account can match the keyword too, and is left out.
                    if (me && u->id == me->id) continue;
                    // The status comes from the local friends lists and not from the search
                    // answer, in line with the later update path.
                    u->friendshipStatus = manager ? manager->friendsList->getFriendshipStatusByUserId(u->id) : 0;
                    // results_ and the list items share the same record, which is why a change
                    // made through results_ appears once the renderers refresh.
                    results_.push_back(u);
                    items.emplace_back(u);
                }
            }
            searchList_->setItems(std::move(items));
        },
        [this, life](const ServerError& e) {
            if (life.expired() || closed_) return;
            if (ServerUtils::isNetworkError(e)) {
                ServerUtils::handleNetworkError(
                    e,
                    [this, life] {
                        if (!life.expired() && !closed_) searchFriends(false);
                    },
                    [] { App::_I_().exitAlert(); });
                return;
            }
            setError(e.firstCode());
        });
}

// Called when the field becomes empty. Before the first search the club list is still on show, so
// there is nothing to restore.
void PlayWithFriendScreen::clearSearch() {
    if (firstSearch_) return;
    searchList_->setVisible(false);
    clubList_->setVisible(true);
    // With the keyword gone, friends updates go to the club list again.
    keyword_.reset();
    results_.clear();
    searchList_->setItems({});
    // Catches up with friends updates that arrived while the results were on show.
    updateClubData();
}

// Also serves as the end of a failed search: the search field disables its button before calling
// search(), so the button is enabled again here for each code. The two input errors replace the
// hint's text, and other codes raise an alert popup.
void PlayWithFriendScreen::setError(int code) {
    search_->enableBtn(true);
    const auto& s = texts();
    switch (code) {
    case Search::SEARCH_TOO_SHORT:
        hint_->setText(s.enterAtLeastFourCharacters);
        hint_->style(UITheme::TEXT_FORMAT_ERROR);
        break;
    case Search::SEARCH_ONLY_ALPHA_NUMERIC:
        hint_->setText(s.enterAlphaNumeric);
        hint_->style(UITheme::TEXT_FORMAT_ERROR);
        break;
    default:
        if (auto popups = PopupController::instance()) popups->quickAlertPopup(s.errorUnknown, s.warning);
        break;
    }
}

// Puts back both text and style, since setError() changes both.
void PlayWithFriendScreen::clearError() {
    hint_->setText(texts().enterFourAlphaNumeric);
    hint_->style(UITheme::TEXT_FORMAT_18);
}

// ---------------------------------------------------------------- life cycle

void PlayWithFriendScreen::updateData() {
    // gold_ is null until initialize() has run, so an earlier data update is ignored.
    if (closed_ || !gold_) return;
    auto user = self();
    if (!user) return;
    gold_->setValue(std::to_string(user->gold));
    energy_->setValue(std::to_string(user->energy));
}

// The indicator belongs to the popup controller and would otherwise stay up after the screen has
// left.
void PlayWithFriendScreen::removed() {
    removeProfileLoading();
    BaseScr::removed();
}

// Can be called twice; the second call returns at once. The flag and life_ are dealt with first,
// so a callback arriving during the rest of the teardown finds the screen closed.
void PlayWithFriendScreen::dispose() {
    if (closed_) return;
    closed_ = true;
    life_.reset();
    removeProfileLoading();
    // The app may already be gone at shutdown, in which case there is no event source to detach
    // from.
    if (App::hasInstance() && App::_I_().events)
        for (auto h : appListeners_) App::_I_().events->removeEventListener(h);
    appListeners_.clear();
    if (gold_ && goldTouch_) gold_->removeEventListener(goldTouch_);
    if (energy_ && energyTouch_) energy_->removeEventListener(energyTouch_);
    BaseScr::dispose();
}
