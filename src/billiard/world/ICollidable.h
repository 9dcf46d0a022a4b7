#pragma once

// The marker of everything a table fixture can belong to (a Ball, a Pocket or
// a Railing). Fixtures and bodies of a table world carry their owner as user
// data, always stored as an ICollidable pointer; see asCollidable().
class ICollidable {
public:
    virtual ~ICollidable() = default;
};

// The user data a table fixture or body carries for its owner.
inline void* collidableUserData(ICollidable* c) { return static_cast<void*>(c); }
inline ICollidable* asCollidable(void* userData) { return static_cast<ICollidable*>(userData); }
