/*
 * Runs one quick-match search from request to greeting. doIt passes the joiner a weakly bound
 * callback, and the greeting returns through onWelcome, which refreshes the user's own data,
 * gathers opponent, table and live joiner into one parameter object and hands that to the start
 * callback. Finder and receiver then share the joiner, so dispose here also closes the receiver's
 * connection.
 */
#include "ui/matchmaking/MatchFinder.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"

std::shared_ptr<MatchFinder> MatchFinder::create() {
    auto f = std::shared_ptr<MatchFinder>(new MatchFinder());
    f->joiner_ = RoomConnector::create<QuickMatchJoiner>();
    return f;
}

MatchFinder::~MatchFinder() = default;

void MatchFinder::doIt(StartCallback start, LockCallback lockStatus, FailCallback failure) {
    start_ = std::move(start);
    std::weak_ptr<MatchFinder> weak = weak_from_this();
    joiner_->findAndJoinQuickMatch(
        adeptMode,
        [weak](const MatchWelcome& w) {
            if (auto self = weak.lock()) self->onWelcome(w);
        },
        std::move(lockStatus), std::move(failure));
}

void MatchFinder::setDisconnectHandler(FailCallback handler) {
    if (joiner_) joiner_->callback_onDisconnected = std::move(handler);
}

void MatchFinder::onWelcome(const MatchWelcome& welcome) {
    if (aborted_) {
        dispose();
        return;
    }
    if (App::_I_().user) App::_I_().user->updateFromVO(welcome.ud);
    MultiplayerParams p;
    p.localUserIsFirst = welcome.isPlayer1;
    p.opponentUserData = std::make_shared<PublicUserDataModel>();
    p.opponentUserData->updateFromVO(welcome.oppud);
    p.tableId = welcome.table;
    p.remote = joiner_;
    p.opponentTimeout = welcome.opponentTimeout;
    TotalTimes times{NAN, NAN};
    for (std::size_t i = 0; i < 2; ++i)
        if (welcome.totalTimes[i]) times[i] = *welcome.totalTimes[i];
    // The callback leaves the member before it runs, so a second greeting finds nothing to call.
    auto cb = std::move(start_);
    start_ = nullptr;
    if (cb) cb(p, times);
}

void MatchFinder::dispose() {
    aborted_ = true;
    start_ = nullptr;
    if (joiner_) {
        // The member is cleared first, so a nested dispose call finds no joiner to close again.
        auto j = joiner_;
        joiner_ = nullptr;
        j->dispose();
    }
}
