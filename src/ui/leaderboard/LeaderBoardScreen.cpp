/*
 * Builds the screen's children once and fills them from numbered pages fetched through host_.
 * initialize calls build and then asks for page 1; an answer goes to onPage, which updates the
 * pinned row, appends the rows and moves portionIndex_ on, and onScrollComplete asks for the next
 * page. A row tap goes through onRowTriggered to requestProfile, while a band mark leads to
 * showExplanation. Callbacks that may outlive the screen hold life_ weakly and check it before
 * they touch the screen; dispose drops life_, which turns them into no-ops.
 */
#include "ui/leaderboard/LeaderBoardScreen.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "platform/controls/List.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/leaderboard/Explanation.h"
#include "ui/leaderboard/LeaderBoardBand.h"
#include "ui/leaderboard/LeaderBoardItemRenderer.h"
#include "ui/leaderboard/LeaderBoardPage.h"
#include "ui/popups/PopupController.h"

namespace {
using Geometry = LeaderBoardGeometry;
using Target = MainMenuHost::Target;
constexpr float MARGIN = 10;
constexpr float BUBBLE_IN = 20;

std::shared_ptr<UserDataModel> userData() {
    if (!App::hasInstance() || !App::_I_().user) return nullptr;
    return App::_I_().user->userData();
}

float designWidth() { return static_cast<float>(App::DESIGN_W()); }
} // namespace

LeaderBoardScreen::LeaderBoardScreen() : LeaderBoardScreen(std::make_shared<AppLeaderBoardHost>()) {}

LeaderBoardScreen::LeaderBoardScreen(std::shared_ptr<LeaderBoardHost> host) : host_(std::move(host)) {
    setName("LeaderBoardScreen");
    addToHistory = true;
}

LeaderBoardScreen::~LeaderBoardScreen() = default;

float LeaderBoardScreen::listX() const { return std::floor((designWidth() - Geometry::LIST_WIDTH) / 2); }
float LeaderBoardScreen::listTop() const { return App::DESIGH_H - Geometry::LIST_HEIGHT; }

void LeaderBoardScreen::initialize() {
    // Runs once, and not after disposal. build must come before the request, since onPage uses
    // myRow_ and list_ without checking them for null.
    if (built_ || isDisposed_) return;
    built_ = true;
    build();
    loadNextPortionOfUsers();
}

void LeaderBoardScreen::build() {
    const auto& s = App::_I_().languages->STRINGS();
    std::weak_ptr<int> life = life_;

    headingBg_ = UIImages::plate("popup_bg", Geometry::LIST_WIDTH, HEADING_HEIGHT);
    headingBg_->setName("headingBox");
    addChild(headingBg_);
    info_ = MyLabel::create(s.leaderboardInfo);
    info_->setName("leaderboardInfo");
    info_->style(UITheme::TEXT_FORMAT_15);
    info_->textHorizontalAlign("center");
    info_->setWidth(Geometry::LIST_WIDTH - 20);
    info_->setTouchable(false);
    addChild(info_);
    declareOverlap(info_, headingBg_);

    // The hooks carry both the screen and its life token: a row still alive after the screen reads
    // position 0, the value for no position, and its band taps do nothing.
    auto myPosition = [this, life] { return life.expired() ? 0 : myPosition_; };
    auto explain = [this, life](int position, bool inList) {
        if (!life.expired()) showExplanation(position, inList);
    };

    list_ = platform::List::create();
    list_->setName("leaderboardList");
    list_->setSelectable(false);
    list_->setListLayout(platform::ListLayout::Vertical);
    list_->setItemSize(Geometry::ROW_WIDTH, Geometry::ROW_HEIGHT);
    list_->setGap(Geometry::LIST_GAP);
    list_->setWidth(Geometry::LIST_WIDTH);
    list_->setHeight(Geometry::LIST_HEIGHT);
    list_->setScrollsHorizontally(false);
    // The lowest rows may slide under the pinned row and the screen's bottom edge.
    list_->setMayLeaveScreen(true);
    // The listener sits on the renderer itself, so it holds that renderer weakly; a shared pointer
    // there would form a cycle that keeps the renderer alive. The user is read at tap time, so the
    // tap reports the record the renderer holds then.
    list_->setItemRendererFactory([this, life, myPosition, explain] {
        auto r = LeaderBoardItemRenderer::create(myPosition, explain);
        std::weak_ptr<LeaderBoardItemRenderer> weak = r;
        r->addEventListener(LeaderBoardItemRenderer::TRIGGERED, [this, life, weak](platform::Event&) {
            auto renderer = weak.lock();
            if (life.expired() || !renderer) return;
            onRowTriggered(renderer->user());
        });
        return r;
    });
    // These two listeners use the screen without the life token, so dispose has to take them off
    // by their handles.
    scroll_ = list_->addEventListener(platform::ScrollContainer::SCROLL, [this](platform::Event&) { myRowVisibility(); });
    scrollComplete_ = list_->addEventListener(platform::ScrollContainer::SCROLL_COMPLETE,
                                              [this](platform::Event&) { onScrollComplete(); });
    addChild(list_);

    myRow_ = LeaderBoardMemberComponent::create(myPosition, explain, false);
    myRow_->setVisible(false);
    // Pinned over the lowest part of the list.
    myRow_->setLayoutRole(platform::LayoutRole::Over);
    addChild(myRow_);

    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("back-btn");
    back_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) host_->goBack();
    });
    addChild(back_);
    chat_ = MyTextureButton::fromName("chat-btn");
    chat_->setName("chat-btn");
    chat_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) host_->open(Target::Chat);
    });
    addChild(chat_);

    auto user = userData();
    gold_ = Gold::create(std::to_string(user ? user->gold : 0));
    gold_->setName("gold");
    gold_->enableClickSound(true);
    goldTouch_ = addTouchEndListener(*gold_, [this, life] {
        if (!life.expired()) host_->open(Target::GoldShop);
    });
    addChild(gold_);
    energy_ = Energy::create(std::to_string(user ? user->energy : 0));
    energy_->setName("energy");
    energy_->enableClickSound(true);
    energyTouch_ = addTouchEndListener(*energy_, [this, life] {
        if (!life.expired()) host_->open(Target::EnergyShop);
    });
    addChild(energy_);
}

void LeaderBoardScreen::onStageResize(const platform::Event*) {
    // The whole screen is scaled, which lets layout work in design units. Before build there are
    // no children to place, and layout doesn't check for them.
    setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    if (built_) layout();
}

void LeaderBoardScreen::layout() {
    const auto& d = App::_I_().languages->componentsDirection();
    const bool rtl = d.orientation < 0;
    const float W = designWidth();
    // Mirrors an inset from the near edge: left to right it is x itself, right to left the
    // element's right edge lies that far from the right side. With W 1000, inset 10 and width 80,
    // x is 10 or 1000 - 10 - 80 = 910.
    auto nearX = [&](float in, float w) { return rtl ? W - in - w : in; };

    back_->validate();
    chat_->validate();
    back_->setPosition(nearX(MARGIN, back_->width()), MARGIN);
    // Sits 16 past the back button and is centred on its height: with back 80 x 90 and chat 70
    // high, the inset is 10 + 80 + 16 = 106 and y is 10 + floor(20 / 2) = 20.
    chat_->setPosition(nearX(MARGIN + back_->width() + 16, chat_->width()),
                       MARGIN + std::floor((back_->height() - chat_->height()) / 2));
    const float topBar = std::max(back_->height(), chat_->height());
    energy_->setPosition(rtl ? MARGIN : W - MARGIN - energy_->width(),
                         MARGIN + std::floor((topBar - energy_->height()) / 2));
    gold_->setPosition(rtl ? MARGIN + energy_->width() + 16 : W - MARGIN - energy_->width() - 16 - gold_->width(),
                       MARGIN + std::floor((topBar - gold_->height()) / 2));

    const float x = listX(), top = listTop();
    headingBg_->setPosition(x, top - HEADING_HEIGHT - 12);
    info_->validate();
    info_->setPosition(x + 10, headingBg_->y() + std::floor((HEADING_HEIGHT - info_->height()) / 2));
    list_->setPosition(x, top);
    myRow_->setPosition(x, App::DESIGH_H - Geometry::ROW_HEIGHT);
}

void LeaderBoardScreen::updateData() {
    auto user = userData();
    if (!user || !gold_ || !energy_) return;
    gold_->setValue(std::to_string(user->gold));
    energy_->setValue(std::to_string(user->energy));
}

// ---------------------------------------------------------------- pages

void LeaderBoardScreen::loadNextPortionOfUsers() {
    if (isDisposed_ || pageInFlight_) return;
    pageInFlight_ = true;
    showLoading();
    const int page = portionIndex_;
    std::weak_ptr<int> life = life_;
    host_->getLeaderboard(
        page,
        [this, life](const nlohmann::json& d) {
            // The token is tested first: once the screen is destroyed, even reading isDisposed_
            // would be invalid.
            if (life.expired() || isDisposed_) return;
            onPage(d);
        },
        [this, life](const ServerError& error) {
            if (life.expired() || isDisposed_) return;
            // Cleared before the retry is offered, or loadNextPortionOfUsers would return at its
            // first check. portionIndex_ hasn't moved, so the retry, or the next stop at the
            // list's end, asks for the same page.
            pageInFlight_ = false;
            removeLoading();
            if (!ServerUtils::isNetworkError(error)) return;
            ServerUtils::handleNetworkError(
                error,
                [this, life] {
                    if (!life.expired()) loadNextPortionOfUsers();
                },
                [] { App::_I_().exitAlert(); });
        });
}

void LeaderBoardScreen::onPage(const nlohmann::json& d) {
    // 1. The player's own record, or none; 2. the page's rows, in order.
    auto page = LeaderBoardPage::read(d);
    myPosition_ = page.me->leaderboardPosition;
    myRow_->updateData(*page.me);
    // The list takes its items as std::any; each one here wraps a shared pointer, so copying an
    // item doesn't copy the record.
    std::vector<std::any> added(page.rows.begin(), page.rows.end());
    // 3. The pin threshold.
    myRowMinVerticalPosition_ = Geometry::pinThreshold(myPosition_);
    // 4. On the first page the list stands at 0.
    if (portionIndex_ == 1) myRow_->setVisible(myPosition_ != 0 && 0 < myRowMinVerticalPosition_);
    // 5. The rows after the earlier pages.
    if (!added.empty()) {
        // The position is read before setItems and put back after it, so new rows extend the list
        // below without moving what the player is looking at.
        const float at = list_->verticalScrollPosition();
        rows_.insert(rows_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        list_->setItems(rows_);
        list_->setVerticalScrollPosition(at);
    } else if (portionIndex_ == 1) {
        list_->setItems(rows_);
    }
    // Rows already shown mark the player's row by the new position.
    list_->refreshRenderers();
    removeLoading();
    // Moves on only now, as the steps above compare it with 1 to recognise the first page.
    ++portionIndex_;
    pageInFlight_ = false;
}

void LeaderBoardScreen::onScrollComplete() {
    if (!list_ || isDisposed_) return;
    // The comparison also covers a list at rest past its end and one too short to scroll: with a
    // maximum of 900, a stop at 850 asks for nothing and one at 900 asks for the next page, while
    // 0 against 0 asks at once.
    if (list_->verticalScrollPosition() >= list_->maxVerticalScrollPosition()) loadNextPortionOfUsers();
}

void LeaderBoardScreen::myRowVisibility() {
    if (!myRow_ || !list_) return;
    // The strict comparison hides the pinned row at the threshold itself: with 1200 it shows at
    // 1199 and is gone at 1200. Position 0 means the player has no place, so there is nothing to
    // pin.
    myRow_->setVisible(myPosition_ != 0 && list_->verticalScrollPosition() < myRowMinVerticalPosition_);
}

// ---------------------------------------------------------------- bubble

void LeaderBoardScreen::showExplanation(int position, bool inList) {
    playButtonClick();
    if (!expl_) {
        expl_ = Explanation::create(position);
        expl_->setLayoutRole(platform::LayoutRole::Over);
        addChild(expl_);
        if (auto* st = stage()) {
            // Remembered because the listener has to come off this same stage later, even if the
            // screen has left it by then; held weakly so the screen doesn't keep the stage alive.
            stageListened_ = st->weak_from_this();
            std::weak_ptr<int> life = life_;
            stageTouch_ = st->addEventListener(platform::DisplayEvents::TOUCH, [this, life](platform::Event& e) {
                auto* t = platform::TouchEvent::from(e);
                if (life.expired() || !t) return;
                bool began = false;
                // One event may carry several touches, and a single new one is enough to close.
                // Moves and ends are ignored, so the rest of the tap that opened the bubble leaves
                // it up.
                for (const auto& touch : t->touches())
                    if (touch->phase == platform::TouchPhase::Began) began = true;
                if (began) closeExplanation();
            });
        }
    }
    const auto& d = App::_I_().languages->componentsDirection();
    const bool rtl = d.orientation < 0;
    const float x = rtl ? listX() + Geometry::LIST_WIDTH - BUBBLE_IN : listX() + BUBBLE_IN;
    // A list row's place moves with the scroll: with listTop 200, rowTop 820 and a scroll of 700
    // the bubble goes to 320. The pinned row doesn't scroll, so its y is the one layout gives it.
    const float y = inList ? listTop() + Geometry::rowTop(position) - list_->verticalScrollPosition()
                           : App::DESIGH_H - Geometry::ROW_HEIGHT;
    expl_->setPosition(x, y);
}

void LeaderBoardScreen::closeExplanation() {
    stopStageListening();
    if (!expl_) return;
    expl_->removeFromParent();
    expl_->dispose();
    expl_ = nullptr;
}

void LeaderBoardScreen::stopStageListening() {
    // The stage may already be gone, and then there is nothing to remove from; both fields are
    // cleared either way, so a second call does nothing.
    if (auto st = stageListened_.lock(); st && stageTouch_) st->removeEventListener(stageTouch_);
    stageListened_.reset();
    stageTouch_ = 0;
}

// ---------------------------------------------------------------- profiles

void LeaderBoardScreen::onRowTriggered(const std::shared_ptr<PublicUserDataModel>& user) {
    if (!user || isDisposed_) return;
    if (expl_) {
        closeExplanation();
        return;
    }
    playButtonClick();
    requestProfile(user->id);
}

void LeaderBoardScreen::requestProfile(std::uint32_t userId) {
    showLoading();
    std::weak_ptr<int> life = life_;
    host_->getUserPublicProfile(
        userId,
        [this, life](const nlohmann::json& d) {
            if (life.expired() || isDisposed_) return;
            removeLoading();
            auto user = std::make_shared<PublicUserDataModel>();
            if (d.is_object()) user->updateFromVO(d);
            host_->showPublicProfile(user);
        },
        [this, life, userId](const ServerError& error) {
            if (life.expired() || isDisposed_) return;
            removeLoading();
            if (ServerUtils::isNetworkError(error)) {
                ServerUtils::handleNetworkError(
                    error,
                    [this, life, userId] {
                        if (!life.expired() && !isDisposed_) requestProfile(userId);
                    },
                    [] { App::_I_().exitAlert(); });
                return;
            }
            host_->showProfileError(error);
        });
}

// ---------------------------------------------------------------- life

void LeaderBoardScreen::showLoading() {
    // Page and profile requests share loading_, so the old indicator goes before a new one takes
    // its place and at most one is held.
    removeLoading();
    loading_ = LoadingIndicator::create(true);
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading_);
    else addChild(loading_);
}

void LeaderBoardScreen::removeLoading() {
    if (!loading_) return;
    loading_->removeFromParent();
    loading_->dispose();
    loading_ = nullptr;
}

void LeaderBoardScreen::removed() {
    // The listener hangs on the stage and not on the screen, so leaving the stage doesn't take it
    // off.
    stopStageListening();
    BaseScr::removed();
}

void LeaderBoardScreen::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    // Dropped before the rest is torn down, so callbacks that arrive from here on find the token
    // expired.
    life_.reset();
    removeLoading();
    stopStageListening();
    if (gold_ && goldTouch_) gold_->removeEventListener(goldTouch_);
    if (energy_ && energyTouch_) energy_->removeEventListener(energyTouch_);
    if (list_ && scroll_) list_->removeEventListener(scroll_);
    if (list_ && scrollComplete_) list_->removeEventListener(scrollComplete_);
    goldTouch_ = energyTouch_ = scroll_ = scrollComplete_ = 0;
    BaseScr::dispose();
}
