#pragma once
#include <memory>
#include <vector>

#include "engine/playerio/IRoomConnections.h"

class RoomConnector;

// Every live room connector, in the order they were built.
class JoinersBucket : public IRoomConnections {
public:
    void add(std::shared_ptr<RoomConnector> connector);
    // Logs when the connector is not in the list.
    void remove(const RoomConnector* connector);
    // Disposes every connector, oldest first, emptying the list as it goes.
    void removeAll() override;

    std::size_t size() const { return list_.size(); }
    bool contains(const RoomConnector* connector) const;

private:
    std::vector<std::shared_ptr<RoomConnector>> list_;
};
