#pragma once

// Every live room connection, as the core's teardowns reach them.
class IRoomConnections {
public:
    virtual ~IRoomConnections() = default;
    // Disposes every live room connection and empties the list.
    virtual void removeAll() = 0;
};
