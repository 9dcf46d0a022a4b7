/*
 * Keeps live connectors alive through shared ownership and finds them by address, so a connector
 * stays valid while it is listed.
 */
#include "engine/playerio/JoinersBucket.h"

#include <algorithm>

#include "Log.h"
#include "engine/playerio/RoomConnector.h"

void JoinersBucket::add(std::shared_ptr<RoomConnector> connector) {
    if (connector) list_.push_back(std::move(connector));
}

bool JoinersBucket::contains(const RoomConnector* connector) const {
    return std::any_of(list_.begin(), list_.end(), [&](const auto& c) { return c.get() == connector; });
}

void JoinersBucket::remove(const RoomConnector* connector) {
    auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& c) { return c.get() == connector; });
    if (it == list_.end()) {
        Log::ee("JoinersBucket: removing a connector that is not in the bucket");
        return;
    }
    list_.erase(it);
}

void JoinersBucket::removeAll() {
    while (!list_.empty()) {
        // The local copy keeps the connector alive through dispose. It is unlisted first, hence
        // the false, and the front is read afresh each round.
        auto c = list_.front();
        list_.erase(list_.begin());
        c->dispose(false);
    }
}
