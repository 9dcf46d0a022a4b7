#pragma once

class LocalControlTouchHandler;
class PlayerControlEventDispatcher;

// Where a local controller finds the match's touch layer and control channel.
class ILocalControlSource {
public:
    virtual ~ILocalControlSource() = default;
    virtual LocalControlTouchHandler* touchLayer() = 0;
    virtual PlayerControlEventDispatcher* controlChannel() = 0;
};
